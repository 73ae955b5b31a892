#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store still asks of the Claude Code child folds: the spare agent-view processes whose
// events are dropped, the child folds that re-address an event to its parent's card, the asks
// carried off a leaving card, and the subagent progress they bring into parent cards.
struct ClaudeCodeIntegration {
    std::function<bool(const HookEvent& event)> isAgentViewSpareEvent;
    // The parked background job and the print-child folds; the agent-list adoption sits between them.
    std::function<std::optional<HookEvent>(const HookEvent& event)> adoptedEvent;
    std::function<void(const std::string& offLeavingCard)> carryForeignAsks;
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
