#include "Torvel/Claude/ClaudeCodeIntegration.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

ClaudeCodeIntegration ClaudeCodeIntegration::standIn() {
    ClaudeCodeIntegration integration;
    integration.isAgentViewSpareEvent = [](const HookEvent&) { return false; };
    integration.adoptedEvent = [](const HookEvent&) -> std::optional<HookEvent> { return std::nullopt; };
    integration.carryForeignAsks = [](const std::string&) {};
    integration.refreshCensusHeadlessSubagents = [](TimePoint) {};
    integration.refreshProgressPresentation = [] {};
    integration.foldRestoredClaudeChildCards = [] { return false; };
    return integration;
}

} // namespace torvel
