/*
 * Finds the claude program, runs it once for a profile folder and turns the outcome into a
 * snapshot or one named failure. A read takes the app-wide lock, checks cancellation, the profile
 * and the program in that order, and only then launches the child. The result is then sorted from
 * launch trouble down to the exit status, and the output is decoded only when all of those checks
 * pass. Nothing is kept between reads but the lock.
 */
#include "Torvel/Claude/SystemClaudeAgentListProbe.h"

#include "TorvelCore/Claude/ClaudeAgentListDecode.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

std::mutex& childLock() {
    // Being static in a function, the one mutex is shared by every probe object and is made on
    // first use.
    static std::mutex lock;
    return lock;
}

bool isCancelled(const ClaudeAgentListProbe::Cancellation& cancellation) {
    // An empty cancellation means the read cannot be cancelled.
    return cancellation && cancellation->load();
}

bool isExecutableFile(const std::string& path) {
    // stat follows symbolic links, so a link to a program counts. The regular-file test is needed
    // because folders usually pass the execute check too.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::vector<std::string> SystemClaudeAgentListProbe::executableCandidates(const std::string& path,
                                                                          const std::string& homeFolder) {
    std::vector<std::string> candidates;
    std::string piece;
    // One more separator at the end closes the last piece.
    for (const char c : path + ":") {
        if (c != ':') {
            piece.push_back(c);
            continue;
        }
        // Relative and empty pieces are dropped: "/usr/bin:bin::/opt" yields "/usr/bin/claude" and
        // "/opt/claude".
        if (!piece.empty() && piece.front() == '/') candidates.push_back(piece + "/claude");
        piece.clear();
    }
    // These come after the path's entries, so a program found through PATH wins. They are added
    // even when the path is empty.
    candidates.push_back(homeFolder + "/.local/bin/claude");
    candidates.push_back("/opt/homebrew/bin/claude");
    candidates.push_back("/usr/local/bin/claude");
    return candidates;
}

std::optional<std::string> SystemClaudeAgentListProbe::locateExecutable() {
    const char* path = std::getenv("PATH");
    for (const std::string& candidate : executableCandidates(path ? path : "", TorvelHome::current().path)) {
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

bool SystemClaudeAgentListProbe::profileMayBeProbed(const std::string& profile) {
    struct stat info {};
    if (profile.empty() || profile.front() != '/' || ::stat(profile.c_str(), &info) != 0) return false;
    // Mode 0755 passes and 0775 fails, since the group could write there.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

ClaudeAgentListProbeResult SystemClaudeAgentListProbe::read(const std::string& profile,
                                                            const Cancellation& cancellation) const {
    using Failure = ClaudeAgentListProbeResult::Failure;
    // try_to_lock never waits, and the lock is held until the read returns, so it covers the
    // child's whole run.
    std::unique_lock<std::mutex> lock(childLock(), std::try_to_lock);
    if (!lock.owns_lock()) return ClaudeAgentListProbeResult::failure(Failure::busy);
    if (isCancelled(cancellation)) return ClaudeAgentListProbeResult::failure(Failure::cancelled);
    if (!profileMayBeProbed(profile)) return ClaudeAgentListProbeResult::failure(Failure::unavailable);
    const std::optional<std::string> program = executable ? executable() : std::nullopt;
    if (!program) return ClaudeAgentListProbeResult::failure(Failure::unavailable);

    CommandRequest request;
    request.executable = *program;
    request.arguments = {"agents", "--json"};
    // The request gets its own copy, in which the profile then replaces any CLAUDE_CONFIG_DIR the
    // environment already held.
    request.environment = environment;
    (*request.environment)["CLAUDE_CONFIG_DIR"] = profile;
    request.workingDirectory = std::string(1, '/');
    request.timeLimit = std::max(timeout, 0.01);
    request.terminationGrace = terminationGrace;
    // A negative limit becomes 0; cast directly, it would wrap to a huge unsigned size.
    const std::size_t cap = static_cast<std::size_t>(std::max<std::int64_t>(maxOutputBytes, 0));
    // Both streams together stay within the cap; the error text is counted and never kept.
    request.outputLimit = cap;
    request.errorLimit = 0;
    request.combinedOutputLimit = cap;
    request.cancellation = cancellation;

    const CommandResult result = CommandRunner().run(request);
    if (result.failure) return ClaudeAgentListProbeResult::failure(Failure::launch);
    if (result.outputLimitExceeded) {
        // A run can be both over the limit and cancelled; the caller's cancellation is then the
        // answer given.
        return ClaudeAgentListProbeResult::failure(isCancelled(cancellation) ? Failure::cancelled : Failure::oversized);
    }
    if (result.cancelled) return ClaudeAgentListProbeResult::failure(Failure::cancelled);
    if (result.timedOut) return ClaudeAgentListProbeResult::failure(Failure::timeout);
    // Output from a run that ended with an error status is never decoded, even if it looks
    // complete.
    if (result.exitStatus != 0) return ClaudeAgentListProbeResult::failure(Failure::exit);
    ClaudeAgentList::DecodeResult decoded = ClaudeAgentList::decode(result.standardOutput);
    // get_if gives null when the decode holds anything but a snapshot, and the read then ends as
    // malformed.
    if (auto* snapshot = std::get_if<ClaudeAgentList::Snapshot>(&decoded)) {
        return ClaudeAgentListProbeResult::success(std::move(*snapshot));
    }
    return ClaudeAgentListProbeResult::failure(Failure::malformed);
}

} // namespace torvel
