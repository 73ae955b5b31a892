#include "CodexHookTrust.h"

#include "StandInLog.h"

namespace torvel {

CodexHookTrust CodexHookTrust::standIn() {
    return CodexHookTrust{[](const std::string&) { logStandInOnce("Codex hook trust"); }};
}

} // namespace torvel
