/*
 * Supplies a traffic callback that ignores the event name and only logs.
 */
#include "Torvel/Codex/CodexHookTrust.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

CodexHookTrust CodexHookTrust::standIn() {
    return CodexHookTrust{[](const std::string&) { logStandInOnce("Codex hook trust"); }};
}

} // namespace torvel
