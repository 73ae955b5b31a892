/*
 * Runs the Cowork audit integration within one batch, returning its count unchanged.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

int AppState::integrateCoworkAuditSessions(bool vmOpen) {
    ObservationBatch batch(*this);
    return claudeApp().cowork().integrateCoworkAuditSessions(vmOpen);
}

} // namespace torvel
