#pragma once

#include <functional>
#include <string>

namespace torvel {

// What the store asks of the Codex desktop-app integration.
struct CodexIntegration {
    // The card's current wait is answered in the Codex desktop app rather than in a terminal.
    std::function<bool(const std::string& sessionId)> waitIsAnsweredInChatGPT;

    // Until the integration exists no wait is known to belong to the desktop app.
    static CodexIntegration standIn();
};

} // namespace torvel
