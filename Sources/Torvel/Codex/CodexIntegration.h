#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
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
    // A discovered Codex session the store folded as a `codex exec` child into a launcher card
    // that still stands, and that no card carries as its provider session: it gets no card.
    std::function<bool(const DiscoveredSession& record)> codexExecDiscoveredChildFolds;

    // Until the integration exists no child is folded, no card is withdrawn and no wait is known
    // to belong to the desktop app.
    static CodexIntegration standIn();
};

} // namespace torvel
