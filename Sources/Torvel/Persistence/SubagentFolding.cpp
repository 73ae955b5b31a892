#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/CodexSubagentFolding.h"
#include "Torvel/Store/Hosts/StoreSubagentFoldingHost.h"

namespace torvel {

bool AppStateSubagentFolding::applyCodexSubsessionModeToKnownSessions() {
    AppState::ObservationBatch batch(store());
    StoreSubagentFoldingHost host(store());
    return CodexSubagentFolding::applyToKnownSessions(host);
}

} // namespace torvel
