#pragma once

#include "TorvelCore/Liveness/ProcessProbeAnswer.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Process/ProcessReader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The process tests of the sweeps, over one process reader (a fake /proc root in tests) and the
// null signal. Safe to share between threads, except a copy made by `readingEachProcessOnce`.
class ProcessLiveness {
public:
    // 0 when signal 0 reaches the pid, else the errno it failed with.
    using SignalZero = std::function<int(std::int32_t pid)>;

    ProcessLiveness(ProcessReader reader, SignalZero signalZero);
    // /proc and kill(2).
    static const ProcessLiveness& system();

    const ProcessReader& reader() const { return processes; }

    // A copy that reads each pid's stat line and signals it at most once for as long as it is held
    // (none-answers remembered too): for one heartbeat tick or one hook event on one thread, since a
    // pid reused later would show the old process's facts.
    ProcessLiveness readingEachProcessOnce() const;

    // From the stat line, through the memo when there is one.
    std::optional<TimePoint> startTime(std::int32_t pid) const;
    std::optional<std::int32_t> parentPID(std::int32_t pid) const;

    // The pid answers signal 0: it exists and is ours to signal (an ended one waiting to be reaped too).
    bool answersSignal(std::int32_t pid) const;
    // The pid answers signal 0 (ours to signal), has not ended (a zombie is not live), and when
    // the identity has a start time the process still has it, so a reused pid is not it.
    bool isLive(const ProcessIdentity& identity) const;
    // The pid with its start time read now, when the pid answers signal 0 and has not ended.
    std::optional<ProcessIdentity> liveIdentity(std::int32_t pid) const;

    // The heartbeat's look at a watched process. Reparented: alive, and the parent it had when the
    // watch began (`attachParent`, a real parent above 1) has ended and is no longer its parent;
    // on Linux an orphan goes to the nearest subreaper, which need not be pid 1.
    ProcessProbeAnswer probe(const ProcessIdentity& identity, const std::optional<ProcessIdentity>& attachParent) const;

    // Some process within `maxDepth` levels under the pid runs: readable and not ended, or there
    // but another user's. False for a pid or depth below 1.
    bool hasLiveBackgroundDescendant(std::int32_t pid, int maxDepth) const;

    // From a live process up its parents (at most six, never past the app's own process, an
    // ended one or a repeat): the first whose executable is the agent's, with its start time;
    // none when there is no such process. A start that is not live is never followed, so a
    // reused pid leads nowhere.
    std::optional<ProcessIdentity> trackedProcessIdentity(
        const ProcessIdentity& start, const std::optional<std::string>& source,
        const std::function<bool(std::int32_t pid)>& isIsland) const;

private:
    // What one pid answered, as far as it was asked.
    struct Answers {
        std::optional<int> signal;
        std::optional<std::optional<ProcessStatus>> status;
    };

    int signalAnswer(std::int32_t pid) const;
    std::optional<ProcessStatus> status(std::int32_t pid) const;

    ProcessReader processes;
    SignalZero signalZero;
    // Shared by the copies of one memoising liveness; null when every question reads afresh.
    std::shared_ptr<std::map<std::int32_t, Answers>> memo;
};

} // namespace torvel
