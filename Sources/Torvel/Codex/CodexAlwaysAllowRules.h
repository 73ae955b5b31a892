#pragma once

#include "TorvelCore/Session/HookEvent.h"

#include <functional>

namespace torvel {

// Whether an "Always Allow" answer to a Codex permission ask can be stored in Codex's own rules,
// and storing it. Other agents keep "Always Allow" in their own reply, so for them it always can.
struct CodexAlwaysAllowRules {
    std::function<bool(const HookEvent& event)> canPersist;
    // True when the rule was stored.
    std::function<bool(const HookEvent& event)> persist;

    // Until Codex's rule files are written, a Codex ask offers no "Always Allow" and storing
    // one fails.
    static CodexAlwaysAllowRules standIn();
};

} // namespace torvel
