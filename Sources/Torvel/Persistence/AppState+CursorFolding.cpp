#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/CursorSubagentFolding.h"
#include "Torvel/Persistence/StoreSubagentFoldingHost.h"

namespace torvel {

bool AppState::applyCursorSubsessionModeToKnownSessions() {
    ObservationBatch batch(*this);
    StoreSubagentFoldingHost host(*this);
    return CursorSubagentFolding::applyToKnownSessions(host);
}

} // namespace torvel
