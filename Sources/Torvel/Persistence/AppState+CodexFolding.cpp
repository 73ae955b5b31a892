/*
 * Runs the Codex folding pass inside one observation batch, declared before the host so that it
 * closes last.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/CodexSubagentFolding.h"
#include "Torvel/Persistence/StoreSubagentFoldingHost.h"

namespace torvel {

bool AppState::applyCodexSubsessionModeToKnownSessions() {
    ObservationBatch batch(*this);
    StoreSubagentFoldingHost host(*this);
    return CodexSubagentFolding::applyToKnownSessions(host);
}

} // namespace torvel
