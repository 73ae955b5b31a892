/*
 * Finds a tool by trying full paths in order, the folders before the extra paths, and returns the
 * first that is an executable regular file.
 */
#include "Torvel/Jump/ToolLookup.h"

#include "TorvelCore/Support/TorvelHome.h"

#include <sys/stat.h>
#include <unistd.h>

namespace torvel::ToolLookup {

std::vector<std::string> standardFolders() {
    return {"/usr/local/bin/", "/usr/bin/", TorvelHome::current().path + "/.local/bin/", "/snap/bin/"};
}

std::optional<std::string> findBinary(const std::string& name, const std::vector<std::string>& extraPaths,
                                      const std::vector<std::string>& folders) {
    std::vector<std::string> candidates;
    for (const std::string& folder : folders) {
        std::string path = folder;
        // "/opt/bin" and "/opt/bin/" both lead to "/opt/bin/name". An empty folder adds no slash,
        // which leaves the bare name, relative to the working directory.
        if (!path.empty() && path.back() != '/') path += '/';
        candidates.push_back(path + name);
    }
    candidates.insert(candidates.end(), extraPaths.begin(), extraPaths.end());
    for (const std::string& candidate : candidates) {
        struct stat info {};
        // stat follows links, so a link to a program counts. The regular file test is needed
        // because directories commonly pass X_OK too.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

} // namespace torvel::ToolLookup
