/*
 * Runs the Cowork cloud task integration within one observation batch.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::integrateCoworkCloudTasks(TimePoint now) {
    ObservationBatch batch(*this);
    claudeApp().cowork().integrateCoworkCloudTasks(now);
}

} // namespace torvel
