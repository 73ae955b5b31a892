/*
 * Completes each record with what its caller does not pass: the time, and for a hover decision
 * also the surface and the active card, all read from the host during the call.
 */
#include "Torvel/Store/Records/Records.h"

#include "Torvel/Store/Records/RecordsHost.h"
#include "Torvel/Store/StoreCards.h"

namespace torvel {

void Records::recordHoverGate(const std::string& decision, bool hovering, const std::string& detail) {
    const StoreCards& cards = host.cards();
    hoverGates.record(decision, hovering, detail, cards.surface(), host.activeSessionId(), cards.now());
}

void Records::recordJumpOutcome(const JumpOutcome& outcome, const std::string& forSession, bool wasRetry) {
    jumpRecords.record(outcome, forSession, wasRetry, host.cards().now());
}

} // namespace torvel
