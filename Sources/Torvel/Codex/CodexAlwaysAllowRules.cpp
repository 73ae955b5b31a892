#include "Torvel/Codex/CodexAlwaysAllowRules.h"

#include "Torvel/Shell/StandInLog.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

namespace torvel {

CodexAlwaysAllowRules CodexAlwaysAllowRules::standIn() {
    CodexAlwaysAllowRules rules;
    rules.canPersist = [](const HookEvent& event) { return !StatusDriverRouting::isCodexEvent(event); };
    rules.persist = [](const HookEvent&) {
        logStandInOnce("Codex always-allow rules");
        return false;
    };
    return rules;
}

} // namespace torvel
