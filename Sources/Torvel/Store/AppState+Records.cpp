/*
 * Stamps hover decisions and jump outcomes with the store's own clock before they go into their
 * records, and gives the views the ids of sessions with a recorded jump failure.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) {
    hoverGates.record(decision, hovering, detail, surfaceValue, activeSessionIdValue, now());
}

void AppState::recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry) {
    jumpRecords.record(outcome, forSession, wasRetry, now());
}

QStringList AppState::jumpFailureSessionIdsForViews() const {
    QStringList ids;
    for (const auto& entry : jumpRecords.failures()) ids.append(QString::fromStdString(entry.first));
    return ids;
}

} // namespace torvel
