#include "TorvelCore/Session/SubagentState.h"

#include <utility>

namespace torvel {

SubagentState::SubagentState(std::string agentId, std::string agentType, const TorvelClock& clock)
    : agentId(std::move(agentId)), agentType(std::move(agentType)), startTime(clock()), lastActivity(clock()),
      lastEventAt(clock()) {}

void SubagentState::recordEvent(TimePoint at) {
    lastActivity = at;
    lastEventAt = at;
}

} // namespace torvel
