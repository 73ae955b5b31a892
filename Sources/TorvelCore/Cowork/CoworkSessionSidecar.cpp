/*
 * Loads a session's sidecar in two stages: the file is checked and read whole within a size limit,
 * then its JSON is checked member by member. Any failure on the way gives none, so a caller never
 * gets a half-filled value.
 */
#include "TorvelCore/Cowork/CoworkSessionSidecar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace torvel {

namespace {

// A present member of the right type, or none for a missing or null one; false for another type.
bool optionalText(const JSON& json, const char* key, std::optional<std::string>& into) {
    // `into` is written only on success with text, so a missing or null member leaves it empty.
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    into = found->get<std::string>();
    return true;
}

} // namespace

std::optional<CoworkSessionSidecar> CoworkSessionSidecar::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    CoworkSessionSidecar sidecar;
    if (!optionalText(json, "title", sidecar.title) || !optionalText(json, "model", sidecar.model)) return std::nullopt;
    if (const auto folders = json.find("userSelectedFolders"); folders != json.end() && !folders->is_null()) {
        if (!folders->is_array()) return std::nullopt;
        std::vector<std::string> paths;
        for (const JSON& folder : *folders) {
            // One entry that is not text fails the whole sidecar rather than being dropped.
            if (!folder.is_string()) return std::nullopt;
            paths.push_back(folder.get<std::string>());
        }
        // An empty array is stored as an empty list, which stays distinct from an absent member.
        sidecar.userSelectedFolders = std::move(paths);
    }
    return sidecar;
}

std::optional<CoworkSessionSidecar> CoworkSessionSidecar::read(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat status {};
    // `lstat` describes a link itself, so a link fails the regular file test. The sign is tested
    // before the cast, which would turn a negative size into a huge one.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        return std::nullopt;
    }
    // The path may have changed since it was looked at: what is opened is checked again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // A read interrupted by a signal is tried again; other errors and the end of the file stop
        // the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Fewer bytes than announced means the file shrank or a read failed, so the partial text is
    // not parsed.
    if (got != bytes.size()) return std::nullopt;
    const std::optional<JSON> json = JSONReading::parse(bytes);
    if (!json) return std::nullopt;
    return fromJSON(*json);
}

} // namespace torvel
