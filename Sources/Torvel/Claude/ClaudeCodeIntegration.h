#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store asks of the Claude Code integration: the spare agent-view processes whose
// events are dropped, the adopters that re-address an event to the card that carries it, the
// asks carried off a leaving card, the agent-list refresh and the subagent progress it brings
// into parent cards.
struct ClaudeCodeIntegration {
    std::function<bool(const HookEvent& event)> isAgentViewSpareEvent;
    // The parked background job, the agent list and the child-task folds, tried in that order.
    std::function<std::optional<HookEvent>(const HookEvent& event)> adoptedEvent;
    std::function<std::optional<HookEvent>(const HookEvent& event)> agentListAdoptedEvent;
    std::function<void(const std::string& offLeavingCard)> carryForeignAsks;
    std::function<void()> refreshAgentListIfDue;
    std::function<void()> stopAgentListDiscovery;
    // Whether a jump to the card can work; only a card known from the agent list alone can fail it.
    std::function<bool(const std::string& sessionId)> canJumpFromNativeListCard;
    // Brings the subagents of headless runs the process census found into their parent cards.
    std::function<void(TimePoint now)> refreshCensusHeadlessSubagents;
    // Recomputes each card's subagent progress presentation.
    std::function<void()> refreshProgressPresentation;
    // Folds restored Claude child cards back into their parents; true when the store changed.
    std::function<bool()> foldRestoredClaudeChildCards;

    // Until the integration exists no event is spared or adopted and nothing is carried.
    static ClaudeCodeIntegration standIn();
};

} // namespace torvel
