#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

void SessionSnapshot::liftManualDone(ManualDoneLift reason) {
    manuallyDone = false;
    if (reason == ManualDoneLift::humanPrompt && doneActivityFrontier) doneActivityFrontier->beginHumanEpisode();
}

bool SessionSnapshot::canHoldReminder() const {
    if (isRemote()) return false;
    if (claudeAgentListOnly && claudeAgentListGone) return false;
    if (isTombstone || exitSealed) return false;
    if (source == "cowork") return coworkAuditDriven;
    return true;
}

} // namespace torvel
