#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkProcessFacts.h"
#include "TorvelCore/Liveness/ProcessLiveness.h"
#include "TorvelCore/Process/ProcessIdentity.h"

#include <cstdint>
#include <functional>

namespace torvel {

// What the Claude child rules of the app know about other processes: the four lookups of the
// child-link rules and whether a process still runs. The app reads /proc; tests put tables here.
struct ClaudeChildProcessFacts {
    ClaudeChildLink::ProcessFacts links;
    // Readable and not ended; an unreadable process counts only when it is another user's.
    std::function<bool(std::int32_t pid)> running;

    static ClaudeChildProcessFacts system();
    // The same, with the process lookups asked of the liveness the slot points to when asked, so a
    // memo the store holds there for one event answers them too.
    static ClaudeChildProcessFacts over(const ProcessLiveness* const& processes);

    // The process still answers, and as the same incarnation when a start time is known.
    bool isLive(const ProcessIdentity& process) const;
    // The process as it answers now, with the start time it reports.
    std::optional<ProcessIdentity> liveIdentity(std::int32_t pid) const;
};

} // namespace torvel
