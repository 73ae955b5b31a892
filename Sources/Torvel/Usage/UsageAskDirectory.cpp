/*
 * Builds the ask folder's path and creates it on demand, one path component at a time, keeping an
 * existing folder as it stands.
 */
#include "Torvel/Usage/UsageAskDirectory.h"

#include "TorvelCore/Support/TorvelHome.h"

#include <cerrno>
#include <sys/stat.h>

namespace torvel::UsageAskDirectory {

std::string path(const std::optional<std::string>& homeDir) {
    return (homeDir ? *homeDir : TorvelHome::current().path) + "/.torvel/usage-ask";
}

std::optional<std::string> prepared(const std::optional<std::string>& homeDir) {
    const std::string folder = path(homeDir);
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return folder;
        return std::nullopt;
    }
    // Every missing folder on the way is made owner-only too: ".torvel" holds private files.
    for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        // For a home of /home/u the steps are /home, /home/u, /home/u/.torvel and the whole path;
        // searching from index 1 skips the root slash.
        const std::string step = slash == std::string::npos ? folder : folder.substr(0, slash);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
        if (slash == std::string::npos) break;
    }
    // EEXIST is also set for a plain file, so only this second look proves that a folder is there.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return folder;
}

} // namespace torvel::UsageAskDirectory
