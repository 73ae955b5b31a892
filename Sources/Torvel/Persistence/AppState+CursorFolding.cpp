/*
 * Runs the Cursor folding pass on the topic's store, with an observation batch that stays open
 * until the host is gone.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/CursorSubagentFolding.h"
#include "Torvel/Store/Hosts/StoreSubagentFoldingHost.h"

namespace torvel {

bool AppStateSubagentFolding::applyCursorSubsessionModeToKnownSessions() {
    AppState::ObservationBatch batch(store());
    StoreSubagentFoldingHost host(store());
    return CursorSubagentFolding::applyToKnownSessions(host);
}

} // namespace torvel
