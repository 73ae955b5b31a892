/*
 * Answers questions about other processes by pid: whether one answers, when it started, what its
 * parent, arguments and environment are. system() binds each lookup to a process reader, and
 * over() starts from that and redirects two of them to a liveness object. liveIdentity and isLive
 * build on whichever live lookup is bound.
 */
#include "Torvel/Claude/ClaudeChildProcessFacts.h"

#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessTable.h"

#include <cerrno>
#include <csignal>

namespace torvel {

ClaudeChildProcessFacts ClaudeChildProcessFacts::system() {
    static const ProcessReader reader;
    ClaudeChildProcessFacts facts;
    facts.links.live = [](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
        // Signal 0 delivers nothing and only tests the pid. Another user's process fails with
        // EPERM and is not live here, although running counts it.
        if (pid < 1 || ::kill(pid, 0) != 0) return std::nullopt;
        return ClaudeChildLink::ProcessGeneration{pid, reader.startTime(pid)};
    };
    facts.links.parentOf = [](std::int32_t pid) -> std::optional<std::int32_t> {
        if (pid < 1) return std::nullopt;
        const std::optional<std::int32_t> parent = reader.parentPID(pid);
        if (!parent || *parent == 0) return std::nullopt;
        return parent;
    };
    // Through the table in force, so that a scan that binds one reads each process once.
    facts.links.arguments = [](std::int32_t pid) { return ProcessTable::reader().arguments(pid); };
    facts.links.environment = [](std::int32_t pid) { return reader.environment(pid); };
    facts.running = [](std::int32_t pid) {
        if (pid < 1) return false;
        if (const std::optional<char> state = reader.state(pid)) return !ProcessReader::isEndedState(*state);
        return ::kill(pid, 0) != 0 && errno == EPERM;
    };
    return facts;
}

ClaudeChildProcessFacts ClaudeChildProcessFacts::over(const ProcessLiveness* const& processes) {
    ClaudeChildProcessFacts facts = system();
    // The lambda holds a reference to the caller's pointer and reads it at each call, so that
    // pointer must outlive the returned facts.
    facts.links.live = [&processes](std::int32_t pid) -> std::optional<ClaudeChildLink::ProcessGeneration> {
        if (pid < 1 || !processes->answersSignal(pid)) return std::nullopt;
        return ClaudeChildLink::ProcessGeneration{pid, processes->startTime(pid)};
    };
    facts.links.parentOf = [&processes](std::int32_t pid) -> std::optional<std::int32_t> {
        if (pid < 1) return std::nullopt;
        const std::optional<std::int32_t> parent = processes->parentPID(pid);
        if (!parent || *parent == 0) return std::nullopt;
        return parent;
    };
    return facts;
}

std::optional<ProcessIdentity> ClaudeChildProcessFacts::liveIdentity(std::int32_t pid) const {
    if (pid < 1) return std::nullopt;
    const std::optional<ClaudeChildLink::ProcessGeneration> live = links.live(pid);
    if (!live) return std::nullopt;
    return ProcessIdentity{live->pid, live->start};
}

bool ClaudeChildProcessFacts::isLive(const ProcessIdentity& process) const {
    const std::optional<ProcessIdentity> live = liveIdentity(process.pid);
    // Without a recorded start time, whatever answers at the pid passes; with one, a live process
    // that reports no start time does not.
    return live && (!process.startTime || live->startTime == process.startTime);
}

} // namespace torvel
