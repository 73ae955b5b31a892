#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store asks of the Codex integration beyond hooks: the `codex exec` child fold and
// the withdrawal of a subagent's separate card beside its parent's.
struct CodexIntegration {
    std::function<std::optional<HookEvent>(const HookEvent& event)> execChildFoldedEvent;
    std::function<void(const HookEvent& forEvent, const std::string& parentKey)> withdrawStandaloneSubagentCard;
    // The card's current wait is answered in the Codex desktop app rather than in a terminal.
    std::function<bool(const std::string& sessionId)> waitIsAnsweredInChatGPT;

    // Until the integration exists no child is folded, no card is withdrawn and no wait is known
    // to belong to the desktop app.
    static CodexIntegration standIn();
};

} // namespace torvel
