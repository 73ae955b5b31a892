#include "Torvel/Codex/CodexIntegration.h"

namespace torvel {

CodexIntegration CodexIntegration::standIn() {
    CodexIntegration integration;
    integration.execChildFoldedEvent = [](const HookEvent&) -> std::optional<HookEvent> { return std::nullopt; };
    integration.withdrawStandaloneSubagentCard = [](const HookEvent&, const std::string&) {};
    integration.waitIsAnsweredInChatGPT = [](const std::string&) { return false; };
    integration.codexExecDiscoveredChildFolds = [](const DiscoveredSession&) { return false; };
    return integration;
}

} // namespace torvel
