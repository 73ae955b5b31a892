/*
 * Decides whether the bridge's step log is on, renders event data as sizes, flags and short
 * identifiers, and appends timestamped lines to one file. The constructors take the switch as a
 * plain bool and do not read the environment themselves. The header's `append` tests that bool and
 * passes the message on as a callback to `appendLine`, which opens, checks and closes the file for
 * each line, so no descriptor stays open between calls.
 */
#include "TorvelCore/Bridge/BridgeDebugLog.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

// Compared with a trimmed, lowercased value, so entries must be lowercase: " OFF " becomes "off"
// and matches.
constexpr std::array<std::string_view, 6> falseValues = {"0", "false", "no", "off", "n", "f"};

// ASCII only: a space, a slash or any byte of a multi-byte UTF-8 character fails, and `identifier`
// then hides the whole value.
bool isIdentifierByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_';
}

// The file must be a regular file of the real user with mode 0600 exactly; a looser mode
// is tightened once.
bool isSafeLogFile(int fd) {
    struct stat info {};
    // Tested on the open descriptor, not the path, so the answer holds for the very file that gets
    // written even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) return false;
    // The mask takes in the setuid, setgid and sticky bits, so 04600 counts as a wrong mode just
    // as 0644 does.
    if ((info.st_mode & 07777) == 0600) return true;
    if (::fchmod(fd, 0600) != 0 || ::fstat(fd, &info) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 07777) == 0600;
}

} // namespace

BridgeDebugLog::BridgeDebugLog(bool isEnabled)
    : BridgeDebugLog(isEnabled, defaultPath(TorvelHome::current().path)) {}

BridgeDebugLog::BridgeDebugLog(bool isEnabled, std::string path, TorvelClock clock)
    : isEnabled(isEnabled), path(std::move(path)), clock(std::move(clock)) {}

bool BridgeDebugLog::isEnabledForRawValue(std::optional<std::string_view> rawValue) {
    if (!rawValue) return false;
    const std::string value = Text::lowercased(Text::trimmed(*rawValue));
    if (value.empty()) return false;
    return std::find(falseValues.begin(), falseValues.end(), value) == falseValues.end();
}

bool BridgeDebugLog::isEnabledInEnvironment(const Environment& environment) {
    const auto found = environment.find(std::string(environmentVariable));
    if (found == environment.end()) return false;
    return isEnabledForRawValue(found->second);
}

bool BridgeDebugLog::isEnabledInProcessEnvironment() {
    // The string copy gives `getenv` its terminating zero, which a string_view does not promise;
    // the temporary lives until the call returns.
    const char* value = std::getenv(std::string(environmentVariable).c_str());
    return isEnabledForRawValue(value ? std::optional<std::string_view>(value) : std::nullopt);
}

std::string BridgeDebugLog::defaultPath(std::string_view home) {
    return std::string(home) + "/.torvel/torvel-bridge.log";
}

std::string BridgeDebugLog::identifier(std::string_view value, std::size_t limit) {
    if (value.empty()) return "<empty>";
    const std::size_t count = Text::unicodeScalarCount(value);
    // Size is tested before content. With a limit of 64, seventy letters give "<oversized:70>",
    // while "my app" gives "<redacted:6>" because of its space.
    if (count > limit) return "<oversized:" + std::to_string(count) + ">";
    if (std::all_of(value.begin(), value.end(), isIdentifierByte)) return std::string(value);
    return "<redacted:" + std::to_string(count) + ">";
}

std::string BridgeDebugLog::stdinShapeLine(std::size_t byteCount) {
    return "stdin read: " + std::to_string(byteCount) + " bytes";
}

std::string BridgeDebugLog::eventShapeLine(std::string_view event, std::string_view normalizedEvent,
                                           std::string_view sessionId, std::size_t byteCount, bool isPermission,
                                           bool isQuestion) {
    return "event=" + identifier(event, identifierLimit) + " normalized=" +
           identifier(normalizedEvent, identifierLimit) + " session=" + identifier(sessionId, identifierLimit) +
           " bytes=" + std::to_string(byteCount) + " permission=" + (isPermission ? "true" : "false") +
           " question=" + (isQuestion ? "true" : "false");
}

void BridgeDebugLog::appendLine(const std::function<std::string()>& message) const {
    const std::string folder = PathString::deletingLastPathComponent(path);
    struct stat folderInfo {};
    // `mkdir` creates only the last folder of the path. Its result is not needed: if the folder is
    // still absent, the open below fails and ends the attempt.
    if (!folder.empty() && ::stat(folder.c_str(), &folderInfo) != 0) ::mkdir(folder.c_str(), 0700);

    // Non-blocking and without a controlling terminal: a FIFO or a device planted at the
    // path must neither hang the bridge nor be written (the checks below refuse it).
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                          0600);
    // Also taken when the path is a symbolic link (O_NOFOLLOW) or a FIFO that nobody reads
    // (O_NONBLOCK).
    if (fd < 0) return;
    if (!isSafeLogFile(fd)) {
        ::close(fd);
        return;
    }

    std::string text = message();
    // Keeps one call to one line: "a\nb" is logged as "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::string line = "[" + ISO8601::format(clock()) + "] " + text + "\n";
    std::string_view rest = line;
    // `write` may take fewer bytes than offered, so the loop goes on with what remains. An
    // interrupted call is repeated; any other error drops the rest of the line.
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

} // namespace torvel
