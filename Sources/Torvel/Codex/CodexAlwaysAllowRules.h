#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The store's hold on the "Always Allow" approvals Codex keeps: whether one can be stored for an
// ask, the rule the card names for it, and storing it. Any other agent's "Always Allow" is kept
// by the agent or by the app (`AlwaysAllowKeeper`), so for them it always can. Tests put their own
// slots in.
struct CodexAlwaysAllowRules {
    std::function<bool(const HookEvent& event)> canPersist;
    // The prefix rule as the card names it; none for every ask that stores no prefix rule.
    std::function<std::optional<std::string>(const HookEvent& event)> rule;
    // True when the approval was stored.
    std::function<bool(const HookEvent& event)> persist;

    // Codex's own files in the Codex home of the moment.
    static CodexAlwaysAllowRules live();
};

} // namespace torvel
