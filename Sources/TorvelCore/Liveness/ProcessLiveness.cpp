/*
 * Answers whether a process runs, whether it was handed to another parent, and which ancestor is
 * the agent, from stat reads and signal 0. isLive is the base test that liveIdentity, probe and
 * trackedProcessIdentity build on. Stat and signal questions pass through status and signalAnswer,
 * the two places that consult the memo; child lists and executable paths are read afresh each
 * time. The memo has no lock, so a memoising copy must stay on one thread.
 */
#include "TorvelCore/Liveness/ProcessLiveness.h"

#include "TorvelCore/Liveness/AgentSignatures.h"

#include <cerrno>
#include <csignal>
#include <set>

namespace torvel {

namespace {

// Counts the starting process too, so the walk reaches at most five ancestors.
constexpr int walkLength = 6;

} // namespace

ProcessLiveness::ProcessLiveness(ProcessReader reader, SignalZero signalZero)
    : processes(std::move(reader)), signalZero(std::move(signalZero)) {}

const ProcessLiveness& ProcessLiveness::system() {
    // Allocated once and not deleted, so the reference stays valid for code that still runs while
    // statics are destroyed at exit.
    static const ProcessLiveness* const liveness =
        new ProcessLiveness(ProcessReader(), [](std::int32_t pid) { return ::kill(pid, 0) == 0 ? 0 : errno; });
    return *liveness;
}

ProcessLiveness ProcessLiveness::readingEachProcessOnce() const {
    ProcessLiveness memoising = *this;
    // A new map each time, so calling this on a copy that already memoises starts with nothing
    // remembered.
    memoising.memo = std::make_shared<std::map<std::int32_t, Answers>>();
    return memoising;
}

std::optional<ProcessStatus> ProcessLiveness::status(std::int32_t pid) const {
    if (!memo) return processes.status(pid);
    Answers& answers = (*memo)[pid];
    // The outer optional says whether the pid was asked, the inner one whether the read succeeded;
    // a failed read is therefore not repeated.
    if (!answers.status) answers.status = processes.status(pid);
    return *answers.status;
}

int ProcessLiveness::signalAnswer(std::int32_t pid) const {
    if (!memo) return signalZero(pid);
    Answers& answers = (*memo)[pid];
    if (!answers.signal) answers.signal = signalZero(pid);
    return *answers.signal;
}

std::optional<TimePoint> ProcessLiveness::startTime(std::int32_t pid) const {
    const std::optional<ProcessStatus> current = status(pid);
    return current ? current->startTime : std::nullopt;
}

std::optional<std::int32_t> ProcessLiveness::parentPID(std::int32_t pid) const {
    const std::optional<ProcessStatus> current = status(pid);
    return current ? std::optional<std::int32_t>(current->parentPID) : std::nullopt;
}

// kill treats 0 and negative pids as process groups, so they are turned away before the signal.
bool ProcessLiveness::answersSignal(std::int32_t pid) const { return pid >= 1 && signalAnswer(pid) == 0; }

bool ProcessLiveness::isLive(const ProcessIdentity& identity) const {
    if (!answersSignal(identity.pid)) return false;
    const std::optional<ProcessStatus> current = status(identity.pid);
    if (current && ProcessReader::isEndedState(current->state)) return false;
    // Without a start time the signal is enough, even if the stat line could not be read. With
    // one, an unreadable stat line means not live, since the pid may have been reused.
    if (!identity.startTime) return true;
    return current && current->startTime && *current->startTime == *identity.startTime;
}

std::optional<ProcessIdentity> ProcessLiveness::liveIdentity(std::int32_t pid) const {
    ProcessIdentity identity{pid, std::nullopt};
    if (!isLive(identity)) return std::nullopt;
    // Read only after the live test; it stays empty when the stat line gives no start time.
    identity.startTime = startTime(pid);
    return identity;
}

ProcessProbeAnswer ProcessLiveness::probe(const ProcessIdentity& identity,
                                          const std::optional<ProcessIdentity>& attachParent) const {
    ProcessProbeAnswer answer;
    answer.isLive = isLive(identity);
    if (!answer.isLive || !attachParent || attachParent->pid <= 1) return answer;
    const std::optional<std::int32_t> parent = parentPID(identity.pid);
    // With a watch begun under parent 500, a process now under 1 is an orphan only once 500 has
    // ended. If 500 still runs, or the present parent cannot be read, it is not.
    answer.isReparentedOrphan = parent && *parent != attachParent->pid && !isLive(*attachParent);
    return answer;
}

bool ProcessLiveness::hasLiveBackgroundDescendant(std::int32_t pid, int maxDepth) const {
    if (pid < 1 || maxDepth < 1) return false;
    for (std::int32_t child : processes.childPids(pid)) {
        if (child < 1) continue;
        if (const std::optional<ProcessStatus> current = status(child)) {
            // EPERM means the process exists but belongs to another user, which counts as running.
            if (!ProcessReader::isEndedState(current->state)) return true;
        } else if (signalAnswer(child) == EPERM) {
            return true;
        }
        // Reached only for a child that has ended or could not be read, since a running one has
        // already returned true. A maxDepth of 1 looks at direct children alone.
        if (hasLiveBackgroundDescendant(child, maxDepth - 1)) return true;
    }
    return false;
}

std::optional<ProcessIdentity> ProcessLiveness::trackedProcessIdentity(
    const ProcessIdentity& start, const std::optional<std::string>& source,
    const std::function<bool(std::int32_t pid)>& isIsland) const {
    if (!isLive(start)) return std::nullopt;
    std::set<std::int32_t> visited;
    std::optional<std::int32_t> pid = start.pid;
    for (int step = 0; step < walkLength && pid; ++step) {
        // The visited set ends the walk if pids changing between reads lead back to one already
        // seen.
        if (*pid < 1 || !visited.insert(*pid).second || isIsland(*pid)) break;
        // The start is already known live; an ancestor, or a start that came without its start
        // time (a hook's pid), is read as it stands now, so what is found carries its start time.
        const std::optional<ProcessIdentity> identity =
            step == 0 && start.startTime ? std::optional<ProcessIdentity>(start) : liveIdentity(*pid);
        if (!identity) break;
        // By the agent's signature, whose Linux places name Claude Code's versioned executable too.
        if (source && AgentSignatures::accepts(*source, processes.executablePath(*pid), std::nullopt)) return identity;
        pid = parentPID(*pid);
        if (pid && *pid == 0) break;
    }
    return std::nullopt;
}

} // namespace torvel
