#include "Torvel/Codex/CodexAlwaysAllowRules.h"

#include "TorvelCore/Codex/CodexPermissionRules.h"

namespace torvel {

CodexAlwaysAllowRules CodexAlwaysAllowRules::live() {
    // A fresh value per call: the Codex home is worked out anew each time.
    return CodexAlwaysAllowRules{
        .canPersist = [](const HookEvent& event) { return CodexPermissionRules{}.canPersistAlwaysAllowRule(event); },
        .rule = [](const HookEvent& event) { return CodexPermissionRules::alwaysAllowRule(event); },
        .persist = [](const HookEvent& event) { return CodexPermissionRules{}.persistAlwaysAllowRule(event); },
    };
}

} // namespace torvel
