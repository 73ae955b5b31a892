#pragma once

#include "HookEvent.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store asks of the Claude Code integration: the spare agent-view processes whose
// events are dropped, the adopters that re-address an event to the card that carries it, the
// asks carried off a leaving card, and the agent-list refresh.
struct ClaudeCodeIntegration {
    std::function<bool(const HookEvent& event)> isAgentViewSpareEvent;
    // The parked background job, the agent list and the child-task folds, tried in that order.
    std::function<std::optional<HookEvent>(const HookEvent& event)> adoptedEvent;
    std::function<std::optional<HookEvent>(const HookEvent& event)> agentListAdoptedEvent;
    std::function<void(const std::string& offLeavingCard)> carryForeignAsks;
    std::function<void()> refreshAgentListIfDue;
    std::function<void()> stopAgentListDiscovery;

    // Until the integration exists no event is spared or adopted and nothing is carried.
    static ClaudeCodeIntegration standIn();
};

} // namespace torvel
