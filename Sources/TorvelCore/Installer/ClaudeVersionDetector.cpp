/*
 * Finds the version by running the first of two known program paths that is executable and keeping
 * the first word it prints. detect tries a process-wide cache first, passes the program's output
 * to versionFromOutput, and stores only a successful answer.
 */
#include "TorvelCore/Installer/ClaudeVersionDetector.h"

#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Text/Text.h"

#include <mutex>

namespace torvel {

namespace {

std::mutex& cacheLock() {
    // Allocated once and never freed, so it stays usable while static objects are destroyed at
    // exit.
    static auto* lock = new std::mutex;
    return *lock;
}

std::optional<std::string>& cachedVersion() {
    static auto* version = new std::optional<std::string>;
    return *version;
}

} // namespace

std::optional<std::string> ClaudeVersionDetector::versionFromOutput(const std::string& output) {
    if (!Text::isValidUTF8(output)) return std::nullopt;
    // "2.1.89 (Claude Code)" gives "2.1.89".
    const std::vector<std::string> pieces = Text::split(Text::trimmed(output), ' ', true);
    if (pieces.empty() || pieces.front().empty()) return std::nullopt;
    return pieces.front();
}

std::optional<std::string> ClaudeVersionDetector::detect(const std::string& homeDir) {
    {
        const std::lock_guard<std::mutex> guard(cacheLock());
        // homeDir plays no part in the cache: a stored version answers for every home folder.
        if (cachedVersion()) return cachedVersion();
    }
    std::optional<std::string> program;
    for (const std::string& candidate : {homeDir + "/.local/bin/claude", std::string("/usr/local/bin/claude")}) {
        if (InstallerFiles::isExecutableFile(candidate)) {
            program = candidate;
            break;
        }
    }
    if (!program) return std::nullopt;
    CommandRequest request;
    request.executable = *program;
    request.arguments = {"--version"};
    request.timeLimit = 5;
    // The lock is not held while the program runs; two callers may both ask, the later store wins.
    const std::optional<std::string> version = versionFromOutput(CommandRunner().run(request).standardOutput);
    if (!version) return std::nullopt;
    const std::lock_guard<std::mutex> guard(cacheLock());
    cachedVersion() = version;
    return version;
}

} // namespace torvel
