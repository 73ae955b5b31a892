/*
 * Runs the Claude command line once with `/usage` as its prompt and has the printed JSON judged.
 * `ask` takes a process-wide lock without waiting, resolves the program and folder, and blocks in
 * `CommandRunner` until the run is over. It then sorts out runs that failed, overflowed, were
 * cancelled or timed out, and only a run past those checks reaches `UsageAskOutcome::judge`. The
 * child is registered in `children` when it starts and reported as reaped after the run. Results
 * carry the resolved executable path once one is known.
 */
#include "Torvel/Usage/SystemClaudeUsageAsk.h"

#include "Torvel/Claude/SystemClaudeAgentListProbe.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Usage/UsageAskDirectory.h"
#include "TorvelCore/AccountUsage/Asks/UsageAskEnvironment.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficSettings.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Process/ProcessEnvironment.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <signal.h>

namespace torvel {
namespace {

// One lock for all instances of this ask, separate from those of the Codex asks.
std::mutex& childLock() {
    static std::mutex lock;
    return lock;
}

bool isCancelled(const ClaudeUsageAsk::Cancellation& cancellation) { return cancellation && cancellation->load(); }

// A path that can't be resolved, such as a dangling link, is returned unchanged, so the caller
// still has a name to report.
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

ClaudeUsageAskResult result(UsageAskOutcome outcome, std::optional<std::string> executable) {
    return {outcome, std::move(executable)};
}

} // namespace

const std::vector<std::string>& SystemClaudeUsageAsk::arguments() {
    // Shared by `ask` and `trafficMachine`, so the settings layers are worked out from the same
    // arguments the child gets.
    static const std::vector<std::string> list = {
        "-p", "/usage", "--output-format", "json", "--no-session-persistence", "--safe-mode", "--strict-mcp-config",
        "--settings", R"({"disableAllHooks":true})",
    };
    return list;
}

SystemClaudeUsageAsk SystemClaudeUsageAsk::live() {
    SystemClaudeUsageAsk ask;
    ask.executable = &SystemClaudeAgentListProbe::locateExecutable;
    ask.environment = ProcessEnvironment::current();
    ask.homeDir = TorvelHome::current().path;
    ask.currentDirectory = [] { return UsageAskDirectory::prepared(); };
    ask.readFile = [](const std::string& path) { return FileContents::read(path); };
    ask.startTime = [](std::int32_t pid) -> std::optional<TimePoint> {
        // Signal 0 delivers nothing and only tests whether the process exists and may be
        // signalled. If not, there is no start time to report.
        if (::kill(pid, 0) != 0) return std::nullopt;
        return getProcessStartTime(pid);
    };
    return ask;
}

std::optional<std::string> SystemClaudeUsageAsk::resolvedExecutable() const {
    const std::optional<std::string> program = executable ? executable() : std::nullopt;
    if (!program) return std::nullopt;
    return realPath(*program);
}

ClaudeUsageAskResult SystemClaudeUsageAsk::ask(const ClaudeAskTarget& target, const Cancellation& cancellation) const {
    using Failure = UsageAskOutcome::Failure;
    using Kind = UsageAskOutcome::Kind;
    // Held through the whole run, so an overlapping ask returns `cancelled` at once instead of
    // starting a second child.
    std::unique_lock<std::mutex> lock(childLock(), std::try_to_lock);
    if (!lock.owns_lock()) return result(UsageAskOutcome::of(Kind::cancelled), std::nullopt);
    if (isCancelled(cancellation)) return result(UsageAskOutcome::of(Kind::cancelled), std::nullopt);
    const std::optional<std::string> program = executable ? executable() : std::nullopt;
    if (!program) return result(UsageAskOutcome::failedWith(Failure::launch), std::nullopt);
    const std::string resolved = realPath(*program);
    const std::optional<std::string> folder = currentDirectory ? currentDirectory() : std::nullopt;
    if (!folder) return result(UsageAskOutcome::failedWith(Failure::launch), resolved);

    CommandRequest request;
    // Started through the link the user installed, named by where it leads.
    request.executable = *program;
    request.arguments = arguments();
    request.environment = UsageAskEnvironment::claude(environment, target);
    request.workingDirectory = *folder;
    // A zero or negative timeout becomes 10 ms, and a negative grace becomes none.
    request.timeLimit = std::max(timeout, 0.01);
    request.terminationGrace = std::max(terminationGrace, 0.0);
    // Both streams together stay within the cap; the error text is counted and never kept.
    request.outputLimit = maxOutputBytes;
    request.errorLimit = 0;
    request.combinedOutputLimit = maxOutputBytes;
    request.cancellation = cancellation;
    std::optional<std::int32_t> child;
    request.onStarted = [&](pid_t pid, ProcessHandle) {
        // A pid of zero or below names no single process. Ignoring it leaves `child` empty, so the
        // reaped report below is skipped as well.
        if (pid <= 0) return;
        child = pid;
        if (children) children->registerChild(pid, startTime ? startTime(pid) : std::nullopt);
    };

    // Before the launch, so a fetch the child stamps during its run lies after it.
    const TimePoint askStart = now();
    const CommandResult run = CommandRunner().run(request);
    // Comes before the results are sorted out, so each registered child is reported whichever way
    // the run ended.
    if (child && children) children->reaped(*child, now());

    if (run.failure) return result(UsageAskOutcome::failedWith(Failure::launch), resolved);
    if (run.outputLimitExceeded) {
        // A run that was cancelled as well as oversized counts as cancelled, so a stop the caller
        // asked for isn't reported as a failure.
        return result(isCancelled(cancellation) ? UsageAskOutcome::of(Kind::cancelled)
                                                : UsageAskOutcome::failedWith(Failure::oversized),
                      resolved);
    }
    if (run.cancelled) return result(UsageAskOutcome::of(Kind::cancelled), resolved);
    if (run.timedOut) return result(UsageAskOutcome::failedWith(Failure::timeout), resolved);

    // A child ended by a signal reports the signal's number, as a non-zero status.
    const std::int32_t status = run.exitStatus ? *run.exitStatus : run.terminatingSignal.value_or(-1);
    // Read after the child has ended, so it includes what the child wrote there during its run.
    const std::optional<Bytes> identity =
        readFile ? readFile(target.identityFile(homeDir)) : std::nullopt;
    const Bytes output(run.standardOutput.begin(), run.standardOutput.end());
    return result(UsageAskOutcome::judge(status, output, identity, askStart, now()), resolved);
}

ClaudeTrafficGate::MachineLayers SystemClaudeUsageAsk::trafficMachine(const Environment& environment,
                                                                      const std::string& homeDir) {
    // Takes the environment and home as parameters, so it needs no instance and starts no child.
    return ClaudeTrafficSettings::machineLayers(
        environment, UsageAskDirectory::path(homeDir), arguments(),
        [](const std::string& path) { return FileContents::read(path); }, &ClaudeTrafficSettings::listDirectory);
}

} // namespace torvel
