/*
 * Reduces folder paths to one comparable text form and decides which folders and account file
 * apply. Text typed by a user passes through normalized, which ends in canonical, and resolve
 * falls from one source to the next until a folder comes out. The functions hold no state and
 * reach the disk through the callbacks they are given; defaultDirectoryExists is the stat-based
 * callback for real use.
 */
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <sys/stat.h>

namespace torvel::ClaudeConfigPaths {

std::optional<std::string> normalized(std::optional<std::string_view> raw, std::string_view homeDir) {
    std::string text = Text::trimmed(raw.value_or(""));
    if (text.empty()) return std::nullopt;
    if (text == "~") return canonical(homeDir);
    // With home "/home/u", "~/work/" becomes "/home/u/work/" and then loses its slash. "~bob" is
    // not expanded, so it counts as relative and yields none.
    if (text.starts_with("~/")) text = std::string(homeDir) + "/" + text.substr(2);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    if (!text.starts_with('/') || text == "/") return std::nullopt;
    return canonical(text);
}

std::string canonical(std::string_view path) { return Text::nfc(path); }

std::string resolve(std::optional<std::string_view> preference, std::optional<std::string_view> environment,
                    std::string_view homeDir, const DirectoryExists& directoryExists) {
    if (preference) {
        // A preference that is blank or relative does not end the search; the environment value is
        // tried next.
        if (auto folder = normalized(preference, homeDir)) return *folder;
    }
    if (environment) {
        if (auto folder = normalized(environment, homeDir)) return *folder;
    }
    for (const char* location : {"/.claude", "/.config/claude", "/.config/claude-code"}) {
        std::string folder = std::string(homeDir) + location;
        if (directoryExists(folder + "/projects")) return folder;
    }
    return std::string(homeDir) + "/.claude";
}

bool defaultDirectoryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> discoverLiveDirs(std::string_view primary, std::string_view homeDir,
                                          const std::vector<std::string>& homeEntries,
                                          const DirectoryExists& directoryExists) {
    // The built-in folders in resolve join homeDir as given, so the primary is composed here for
    // the duplicate check below to match it.
    std::vector<std::string> result{canonical(primary)};
    std::vector<std::string> kept;
    for (const std::string& name : homeEntries) {
        if (!name.starts_with(liveDirPrefix)) continue;
        std::string candidate = canonical(std::string(homeDir) + "/" + name);
        if (directoryExists(candidate + "/projects")) kept.push_back(std::move(candidate));
    }
    // Byte order of valid UTF-8 is code-point order.
    std::sort(kept.begin(), kept.end());
    for (std::string& candidate : kept) {
        if (std::find(result.begin(), result.end(), candidate) == result.end()) result.push_back(std::move(candidate));
    }
    return result;
}

std::string identityFile(std::string_view folder, std::string_view homeDir, const LastWrite& lastWrite) {
    const std::string key = canonical(folder);
    std::string inner = key + "/.claude.json";
    if (key != canonical(std::string(homeDir) + "/.claude")) return inner;
    std::string home = canonical(std::string(homeDir) + "/.claude.json");
    const std::optional<TimePoint> homeWritten = lastWrite(home);
    const std::optional<TimePoint> innerWritten = lastWrite(inner);
    // The strict comparison gives a tie to the home file; an inner file with no home file beside
    // it wins whatever its time.
    if (innerWritten && (!homeWritten || *innerWritten > *homeWritten)) return inner;
    return home;
}

std::string displayPath(std::string_view path, std::string_view homeDir) {
    if (path == homeDir) return "~";
    // The slash check keeps "/home/user" from being shortened under home "/home/u", while
    // "/home/u/x" becomes "~/x".
    if (path.size() > homeDir.size() && path.starts_with(homeDir) && path[homeDir.size()] == '/') {
        return "~" + std::string(path.substr(homeDir.size()));
    }
    return std::string(path);
}

} // namespace torvel::ClaudeConfigPaths
