#include "Torvel/Store/AppState.h"

namespace torvel {

void AppStateRecords::recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) {
    hoverGates.record(decision, hovering, detail, store().surfaceValue, store().activeSessionIdValue, store().now());
}

void AppStateRecords::recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry) {
    jumpRecords.record(outcome, forSession, wasRetry, store().now());
}

QStringList AppStateRecords::jumpFailureSessionIdsForViews() const {
    QStringList ids;
    for (const auto& entry : jumpRecords.failures()) ids.append(QString::fromStdString(entry.first));
    return ids;
}

} // namespace torvel
