#pragma once

#include "HookEvent.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// What the store asks of the Codex integration beyond hooks: the `codex exec` child fold and
// the withdrawal of a subagent's separate card beside its parent's.
struct CodexIntegration {
    std::function<std::optional<HookEvent>(const HookEvent& event)> execChildFoldedEvent;
    std::function<void(const HookEvent& forEvent, const std::string& parentKey)> withdrawStandaloneSubagentCard;

    // Until the integration exists no child is folded and no card is withdrawn.
    static CodexIntegration standIn();
};

} // namespace torvel
