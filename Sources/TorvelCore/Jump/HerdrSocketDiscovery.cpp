/*
 * Gathers the paths where herdr's socket may be, in order of preference, and picks the first that
 * passes a check. candidates only builds the list and does not touch the file system; resolve then
 * tests each path in turn and stops at the first match.
 */
#include "TorvelCore/Jump/HerdrSocketDiscovery.h"

#include "TorvelCore/Jump/HerdrSocket.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace torvel::HerdrSocketDiscovery {

namespace {

void offer(std::vector<std::string>& list, const std::string& path) {
    // A repeated path keeps its first, higher place and is tested only once.
    if (path.empty() || std::find(list.begin(), list.end(), path) != list.end()) return;
    list.push_back(path);
}

void offerSocketOf(std::vector<std::string>& list, const Environment& environment) {
    if (const auto found = environment.find(std::string(environmentKey)); found != environment.end()) {
        offer(list, found->second);
    }
}

std::string joined(const std::string& folder, std::string_view relative) {
    return folder + (folder.ends_with('/') ? "" : "/") + std::string(relative);
}

} // namespace

// The session's own environment comes first, then its peers, then the ambient one, and the
// conventional places last. The config folder is taken from the ambient environment alone.
std::vector<std::string> candidates(const Environment& sessionEnvironment, const std::vector<Environment>& peerEnvironments,
                                    const Environment& ambient, const std::string& home) {
    std::vector<std::string> list;
    offerSocketOf(list, sessionEnvironment);
    for (const Environment& peer : peerEnvironments) offerSocketOf(list, peer);
    offerSocketOf(list, ambient);
    if (const auto config = ambient.find(std::string(configHomeKey)); config != ambient.end() && !config->second.empty()) {
        offer(list, joined(config->second, conventionalPathUnderConfigHome));
    }
    if (!home.empty()) offer(list, joined(home, conventionalRelativePath));
    return list;
}

std::optional<std::string> resolve(const Environment& sessionEnvironment,
                                   const std::vector<Environment>& peerEnvironments, const Environment& ambient,
                                   const std::string& home, const std::function<bool(const std::string&)>& isUsable) {
    const uid_t user = ::getuid();
    for (const std::string& path : candidates(sessionEnvironment, peerEnvironments, ambient, home)) {
        // An empty isUsable selects the built-in check, with the current user as the required
        // owner.
        if (isUsable ? isUsable(path) : isUsableSocket(path, user)) return path;
    }
    return std::nullopt;
}

bool isUsableSocket(const std::string& path, uid_t ownedBy) {
    if (!HerdrSocket::fitsAddress(path)) return false;
    struct stat facts {};
    // lstat does not follow a symbolic link, so a link is refused even when it leads to a socket.
    if (::lstat(path.c_str(), &facts) != 0) return false;
    return S_ISSOCK(facts.st_mode) && facts.st_uid == ownedBy;
}

} // namespace torvel::HerdrSocketDiscovery
