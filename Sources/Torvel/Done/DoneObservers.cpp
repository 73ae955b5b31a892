/*
 * Supplies observers that do no work, two of them logging that they stand in, with every callback
 * set so each can be called unchecked.
 */
#include "Torvel/Done/DoneObservers.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

DoneObservers DoneObservers::standIn() {
    DoneObservers observers;
    observers.observeDoneEdges = [](TimePoint, bool) { logStandInOnce("just-done observers"); };
    observers.observePlateEdges = [] {};
    observers.observeSettleTransitions = [] { logStandInOnce("settle and failure sounds"); };
    observers.observeFailurePins = [] {};
    return observers;
}

} // namespace torvel
