/*
 * Supplies an integration whose one callback answers false for whatever session id it gets.
 */
#include "Torvel/Codex/CodexIntegration.h"

namespace torvel {

CodexIntegration CodexIntegration::standIn() {
    CodexIntegration integration;
    integration.waitIsAnsweredInChatGPT = [](const std::string&) { return false; };
    return integration;
}

} // namespace torvel
