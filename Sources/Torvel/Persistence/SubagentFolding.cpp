/*
 * Each pass opens a StoreOperation on the cards before the provider's folding code runs against
 * the host, and holds it until that code has given its result.
 */
#include "Torvel/Persistence/SubagentFolding.h"

#include "Torvel/Persistence/CodexSubagentFolding.h"
#include "Torvel/Persistence/CursorSubagentFolding.h"
#include "Torvel/Store/StoreOperation.h"

namespace torvel {

bool SubagentFolding::applyCodexSubsessionModeToKnownSessions() {
    StoreOperation operation(cards);
    return CodexSubagentFolding::applyToKnownSessions(host);
}

bool SubagentFolding::applyCursorSubsessionModeToKnownSessions() {
    StoreOperation operation(cards);
    return CursorSubagentFolding::applyToKnownSessions(host);
}

} // namespace torvel
