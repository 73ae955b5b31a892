#include "Torvel/Shell/LaunchAtLogin.h"

#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace torvel::LaunchAtLogin {

namespace {

// Tells our entry from one that someone else put under the same name.
constexpr std::string_view ownerKey = "X-Torvel-LaunchAtLogin";

struct EntryFacts {
    bool ours = false;
    bool hidden = false;
};

// Reads the keys of the [Desktop Entry] group; other groups may repeat key names.
EntryFacts factsOf(std::string_view text) {
    EntryFacts facts;
    bool inMainGroup = false;
    for (const std::string& rawLine : Text::split(text, '\n', true)) {
        const std::string line = Text::trimmedSpacesAndTabs(rawLine.ends_with('\r') ? rawLine.substr(0, rawLine.size() - 1)
                                                                                    : rawLine);
        if (line.empty() || line.starts_with('#')) continue;
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Text::trimmedSpacesAndTabs(std::string_view(line).substr(0, equals));
        const std::string value = Text::trimmedSpacesAndTabs(std::string_view(line).substr(equals + 1));
        if (key == ownerKey) facts.ours = value == "true";
        if (key == "Hidden") facts.hidden = value == "true";
    }
    return facts;
}

std::optional<EntryFacts> readFacts(const std::string& entryPath) {
    const auto bytes = FileContents::read(entryPath, 1024 * 1024);
    if (!bytes) return std::nullopt;
    return factsOf(asStringView(*bytes));
}

// One argument of an Exec line, quoted whole: inside the quotes '"', '`', '$' and '\' take a
// backslash, and '%' is doubled so no field code is read into it. The value is then escaped as a
// desktop-entry string, which doubles every backslash once more.
std::string quotedExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        switch (c) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string entryPath(std::string_view configHome) {
    return PathString::appendingPathComponent(PathString::appendingPathComponent(configHome, "autostart"),
                                              "torvel.desktop");
}

bool isEnabled(const std::string& entryPath) {
    const auto facts = readFacts(entryPath);
    return facts && facts->ours && !facts->hidden;
}

std::string entryText(const std::string& executablePath) {
    return "[Desktop Entry]\nType=Application\nName=Torvel\nExec=" + quotedExecArgument(executablePath) +
           "\nTerminal=false\n" + std::string(ownerKey) + "=true\n";
}

bool enable(const std::string& entryPath, const std::string& executablePath) {
    // The autostart entry holds nothing private; other tools of the desktop read it.
    return AtomicFile::write(entryPath, entryText(executablePath), 0644).succeeded();
}

bool disable(const std::string& entryPath) {
    const auto facts = readFacts(entryPath);
    if (!facts || !facts->ours) return true;
    return ::unlink(entryPath.c_str()) == 0 || errno == ENOENT;
}

std::optional<std::string> runningExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    std::string path(buffer, static_cast<std::size_t>(length));
    // A replaced binary reads as "<path> (deleted)"; that path starts nothing at the next login.
    if (path.ends_with(" (deleted)") || !path.starts_with('/')) return std::nullopt;
    return path;
}

} // namespace torvel::LaunchAtLogin
