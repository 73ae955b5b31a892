/*
 * Chooses, words and opens the folders behind a card's doors. terminalDoorFolder and
 * coworkDestination pick a folder from session data and the text functions describe one, all
 * without touching the disk; only open checks that the path exists, when it is called.
 */
#include "Torvel/Card/FolderDoors.h"

#include "TorvelCore/Text/Text.h"

#include <filesystem>

namespace torvel::FolderDoors {

bool open(std::string_view path, FolderOpener& opener) {
    if (path.empty()) return false;
    std::error_code error;
    // With an error code passed in, canonical reports a missing path through it instead of
    // throwing, and open then returns false.
    const std::filesystem::path resolved = std::filesystem::canonical(std::filesystem::path(path), error);
    if (error || !std::filesystem::is_directory(resolved, error) || error) return false;
    std::string directory = resolved.string();
    // The trailing slash marks the URL as a directory; the root "/" already has one.
    if (!directory.ends_with('/')) directory.push_back('/');
    opener.openDirectory(QUrl::fromLocalFile(QString::fromStdString(directory)));
    return true;
}

std::optional<std::string> terminalDoorFolder(const SessionSnapshot& session) {
    if (session.source == "cowork" || session.isRemote() || !session.cwd || session.cwd->empty()) return std::nullopt;
    return session.cwd;
}

std::string terminalDoorText(std::string_view cwd, const TextLookup& string) {
    return string("open_path") + " " + std::string(cwd);
}

std::optional<std::string> coworkDestination(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (!Text::isBlank(folder)) return folder;
    }
    return std::nullopt;
}

std::string coworkTooltip(const std::vector<std::string>& folders, const TextLookup& string) {
    std::vector<std::string> lines;
    for (const std::string& folder : folders) {
        if (Text::isBlank(folder)) continue;
        lines.push_back(lines.empty() ? string("open_path") + " " + folder : folder);
    }
    return Text::join(lines, "\n");
}

std::string coworkSpokenLabel(std::string_view destination, const TextLookup& string) {
    std::filesystem::path path{std::string(destination)};
    // A path ending in a slash has no filename: "/home/work/" first becomes "/home/work", so the
    // label ends in "work".
    if (!path.has_filename()) path = path.parent_path();
    return string("cowork_access_folder") + " " + path.filename().string();
}

} // namespace torvel::FolderDoors
