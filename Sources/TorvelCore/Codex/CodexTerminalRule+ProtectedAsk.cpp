/*
 * Marks asks that come from a Codex run in a local terminal, writing the mark into the payload
 * itself so that isProtectedAsk can later go by it alone.
 */
#include "TorvelCore/Codex/CodexTerminalRule+ProtectedAsk.h"

#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <optional>
#include <string>

namespace torvel::CodexTerminalRule {

bool isProtectedAsk(const HookEvent& event) {
    return JSONReading::boolean(event.rawJSON, terminalAskKey) == true || isLocalCodexTerminalHook(event.rawJSON);
}

HookEvent stampedAsk(const HookEvent& event) {
    if (!isLocalCodexTerminalHook(event.rawJSON)) return event;
    if (JSONReading::boolean(event.rawJSON, terminalAskKey) == true) return event;
    JSON payload = event.rawJSON;
    payload[std::string(terminalAskKey)] = true;
    const std::optional<std::string> bytes = JSONWriting::write(payload);
    if (!bytes) return event;
    // If writing or parsing fails, the unmarked original comes back, which isProtectedAsk still
    // accepts as a local hook.
    std::optional<HookEvent> stamped = HookEvent::make(*bytes);
    return stamped ? *stamped : event;
}

} // namespace torvel::CodexTerminalRule
