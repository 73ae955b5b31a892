/*
 * Turns a program name into the file to run, or into the reason there is none. A name with a slash
 * is checked where it stands; a bare name is tried in the absolute folders of the search path in
 * order, and the first regular file this process may execute wins.
 */
#include "TorvelCore/Process/ExecutableLookup.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

constexpr std::string_view fallbackSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool isExecutableFile(const std::string& path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

ExecutableLookup failedWith(CommandFailure failure) { return {{}, failure}; }

} // namespace

ExecutableLookup ExecutableLookup::find(const std::string& executable,
                                        const std::optional<std::map<std::string, std::string>>& environment,
                                        const std::optional<std::string>& workingDirectory) {
    if (executable.empty()) return failedWith(CommandFailure::executableNotFound);

    if (executable.find('/') != std::string::npos) {
        // exec sees a relative path from the working folder, so check it from there too.
        const std::string seen = executable.front() != '/' && workingDirectory
                                     ? *workingDirectory + "/" + executable
                                     : executable;
        struct stat facts {};
        if (::stat(seen.c_str(), &facts) != 0) {
            // ENOENT and ENOTDIR mean nothing is there; another stat error, such as EACCES on a
            // folder, counts as notExecutable.
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            return failedWith(missing ? CommandFailure::executableNotFound : CommandFailure::notExecutable);
        }
        if (!S_ISREG(facts.st_mode) || ::access(seen.c_str(), X_OK) != 0) {
            return failedWith(CommandFailure::notExecutable);
        }
        // Handed back as given, not as `seen`: a relative path is resolved from the working folder
        // again at exec, so a joined "sub/./x" would end up looked for in "sub/sub".
        return {executable, std::nullopt};
    }

    std::string searchPath;
    // A given environment without a PATH does not borrow this process's; it leaves the path empty,
    // and the fallback folders serve.
    if (environment) {
        if (const auto found = environment->find("PATH"); found != environment->end()) searchPath = found->second;
    } else if (const char* inherited = std::getenv("PATH")) {
        searchPath = inherited;
    }
    if (searchPath.empty()) searchPath = fallbackSearchPath;

    std::string_view rest = searchPath;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // "/usr/bin::/bin" yields "/usr/bin", an empty folder and "/bin" in turn.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        // Empty and relative entries would run whatever sits in the current folder.
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate = std::string(folder) + "/" + executable;
        if (isExecutableFile(candidate)) return {std::move(candidate), std::nullopt};
    }
    return failedWith(CommandFailure::executableNotFound);
}

} // namespace torvel
