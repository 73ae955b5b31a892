/*
 * Works out which socket a daemon serving a given home must use, and returns its path only if the
 * file system agrees. `verifiedPath` derives that path from the physical location of the link
 * under the home, compares it with the link's text, then checks the folder and the socket. Any
 * doubt gives nullopt.
 */
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"

#include "TorvelCore/Support/Digest/SHA256.h"
#include "TorvelCore/Support/Digest/LowercaseHex.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace torvel::CodexDaemonSocket {

namespace {

std::optional<std::string> physicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

std::optional<std::string> linkText(const std::string& path) {
    // readlink cuts long text silently and adds no terminator, so a completely filled buffer is
    // taken as truncated.
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) return std::nullopt;
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

std::uint32_t currentEUID() { return ::geteuid(); }

std::optional<std::string> sharedDirectory(std::uint32_t euid) {
    const auto temporary = physicalPath("/tmp");
    if (!temporary) return std::nullopt;
    return *temporary + "/codex-daemon-" + std::to_string(euid);
}

// Resolves only the folder, because the last component is the link itself and resolving it would
// lead to its target.
std::optional<std::string> expectedPhysicalPath(std::string_view rendezvous, std::string_view sharedDirectory) {
    const std::size_t slash = rendezvous.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= rendezvous.size()) return std::nullopt;
    const auto folder = physicalPath(std::string(rendezvous.substr(0, slash)));
    if (!folder) return std::nullopt;
    const std::string physical = *folder + "/" + std::string(rendezvous.substr(slash + 1));
    // The digest gives 64 hex digits, so under "/tmp/codex-daemon-1000" the path has 22 + 1 + 64 =
    // 87 bytes, within the socket limit.
    return std::string(sharedDirectory) + "/" + lowercaseHex(SHA256::digest(physical));
}

std::optional<std::string> verifiedPath(std::string_view home, const std::optional<std::string>& given, std::uint32_t euid) {
    const auto shared = given ? given : sharedDirectory(euid);
    if (!shared) return std::nullopt;
    std::string rendezvous(home);
    while (rendezvous.size() > 1 && rendezvous.back() == '/') rendezvous.pop_back();
    rendezvous.append("/").append(rendezvousRelative);
    const auto expected = expectedPhysicalPath(rendezvous, *shared);
    if (!expected) return std::nullopt;

    struct stat facts {};
    // lstat examines the link itself, where stat would follow it.
    if (::lstat(rendezvous.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode)) return std::nullopt;
    if (linkText(rendezvous) != *expected) return std::nullopt;
    if (!fitsSocketAddress(*expected)) return std::nullopt;
    // Mode 0700 and this owner keep other ordinary users from placing a socket here.
    if (::lstat(shared->c_str(), &facts) != 0 || !S_ISDIR(facts.st_mode) || facts.st_uid != euid ||
        (facts.st_mode & 0777) != 0700) {
        return std::nullopt;
    }
    if (::lstat(expected->c_str(), &facts) != 0 || !S_ISSOCK(facts.st_mode) || facts.st_uid != euid ||
        (facts.st_mode & 07777) != 0600) {
        return std::nullopt;
    }
    return expected;
}

bool peerIsTrusted(std::uint32_t peerUid, std::uint32_t euid) { return peerUid == euid; }

// Leaves room for the terminator; an embedded null would cut the path short.
bool fitsSocketAddress(std::string_view path) { return path.size() < 104 && path.find('\0') == std::string_view::npos; }

} // namespace torvel::CodexDaemonSocket
