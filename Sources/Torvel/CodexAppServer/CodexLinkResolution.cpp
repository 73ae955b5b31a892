/*
 * Resolves the symbolic links in as much of a path as exists on disk. The path is cut into
 * components, then realpath is tried on the whole and on ever shorter prefixes, and the components
 * cut off are appended unchanged to the first prefix that resolves.
 */
#include "Torvel/CodexAppServer/CodexLinkResolution.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace torvel::CodexLinkResolution {

std::optional<std::string> resolvingCodexLinks(const std::string& path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& component : components) {
        if (component == "." || component == "..") return std::nullopt;
    }
    // Longest prefix first: "/a/b" is tried as "/a/b", "/a" and finally "/".
    for (std::size_t count = components.size() + 1; count-- > 0;) {
        std::string prefix = "/";
        for (std::size_t index = 0; index < count; ++index) prefix += (index ? "/" : "") + components[index];
        errno = 0;
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(prefix.c_str(), nullptr), &std::free);
        if (real) {
            std::string resolved = real.get();
            for (std::size_t index = count; index < components.size(); ++index) {
                // The root resolves to "/", which already ends in a slash; adding another would
                // give "//a".
                if (resolved.empty() || resolved.back() != '/') resolved += "/";
                resolved += components[index];
            }
            return resolved;
        }
        // Only a missing entry justifies a shorter prefix; a link loop or a denied directory ends
        // the search.
        if (errno != ENOENT) return std::nullopt;
        struct stat entry {};
        // Something is there that does not resolve: a link pointing nowhere.
        if (::lstat(prefix.c_str(), &entry) == 0) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace torvel::CodexLinkResolution
