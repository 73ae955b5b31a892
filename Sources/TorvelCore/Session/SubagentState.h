#pragma once

#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <optional>
#include <string>

namespace torvel {

// One subagent a session has spawned, keyed in the session by its agent id.
struct SubagentState {
    std::string agentId;
    std::string agentType;
    AgentActivity status = AgentActivity::working;
    std::optional<std::string> currentTool;
    std::optional<std::string> toolDescription;
    TimePoint startTime{};
    TimePoint lastActivity{};
    TimePoint lastEventAt{};

    // The three times each come from their own reading of the clock, in field order.
    SubagentState(std::string agentId, std::string agentType, const TorvelClock& clock);

    void recordEvent(TimePoint at);

    bool operator==(const SubagentState&) const = default;
};

} // namespace torvel
