#include "CodexAlwaysAllowRules.h"

#include "StandInLog.h"
#include "Status/StatusDriverRouting.h"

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
