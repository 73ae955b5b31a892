#include "Torvel/Claude/ClaudeCodeIntegration.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

ClaudeCodeIntegration ClaudeCodeIntegration::standIn() {
    ClaudeCodeIntegration integration;
    integration.isAgentViewSpareEvent = [](const HookEvent&) { return false; };
    integration.adoptedEvent = [](const HookEvent&) -> std::optional<HookEvent> { return std::nullopt; };
    integration.agentListAdoptedEvent = [](const HookEvent&) -> std::optional<HookEvent> { return std::nullopt; };
    integration.carryForeignAsks = [](const std::string&) {};
    integration.refreshAgentListIfDue = [] { logStandInOnce("Claude agent list"); };
    integration.stopAgentListDiscovery = [] {};
    // Without the agent list no card is known from it alone, so every card can be jumped to.
    integration.canJumpFromNativeListCard = [](const std::string&) { return true; };
    integration.refreshCensusHeadlessSubagents = [](TimePoint) {};
    integration.refreshProgressPresentation = [] {};
    integration.foldRestoredClaudeChildCards = [] { return false; };
    return integration;
}

} // namespace torvel
