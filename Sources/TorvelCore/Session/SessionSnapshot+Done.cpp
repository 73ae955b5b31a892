/*
 * Decides when a session's manual done mark falls away, how two snapshots' done states become one,
 * and whether a session can hold a reminder. A merge weighs the activity frontiers first: a
 * snapshot with one beats a snapshot without, then the higher decision wins, then the side that
 * alone has seen further work. Flags settle only what the frontiers leave tied. The result is
 * written into this snapshot and the other stays unchanged.
 */
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel {

namespace {

bool isResting(AgentActivity status) {
    return status == AgentActivity::needsInput || status == AgentActivity::finishedFlare || status == AgentActivity::idle;
}

bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground;
}

// Whether `a` has taken new work further than `b` in some domain (a missing domain counts as 0).
bool seenFurther(const DoneActivityFrontier& a, const DoneActivityFrontier& b) {
    for (const auto& [domain, revision] : a.seen) {
        const auto other = b.seen.find(domain);
        if (revision > (other == b.seen.end() ? 0 : other->second)) return true;
    }
    return false;
}

} // namespace

void SessionSnapshot::liftManualDoneOnTurnStart(AgentActivity from) {
    // `status` must already hold the new activity and `from` the one before it: idle to working
    // lifts the mark, idle to needsInput keeps it.
    if (manuallyDone && isResting(from) && isWorking(status)) manuallyDone = false;
}

void SessionSnapshot::mergeDoneDecision(const SessionSnapshot& other) {
    const auto applyVeto = [this] {
        manuallyDone = false;
        sealVetoed = true;
        exitSealed = false;
    };
    // Dereferences the other frontier, so it may run only where that frontier is known to exist.
    const auto takeOthers = [this, &other] {
        manuallyDone = other.manuallyDone;
        sealVetoed = other.sealVetoed;
        exitSealed = other.exitSealed;
        doneActivityFrontier = other.doneActivityFrontier;
        // Without new work recorded on the other side, this snapshot keeps its own turn-end
        // fields.
        if (!other.doneActivityFrontier->lastNewWork.empty()) {
            turnEndSeen = other.turnEndSeen;
            turnEndStamped = other.turnEndStamped;
        }
    };
    const std::optional<DoneActivityFrontier>& mine = doneActivityFrontier;
    const std::optional<DoneActivityFrontier>& theirs = other.doneActivityFrontier;
    if (!mine && !theirs) {
        // With no frontier on either side a veto wins, and otherwise a done mark from either side
        // is kept.
        if (sealVetoed || other.sealVetoed) {
            applyVeto();
        } else if (other.manuallyDone) {
            manuallyDone = true;
        }
        return;
    }
    if (!theirs) return;
    if (!mine || mine->decision < theirs->decision) return takeOthers();
    if (mine->decision > theirs->decision) return;
    // Seen {a:3} against {a:2, b:1} puts each side ahead in one domain, so neither wins here. Then
    // a veto decides, and failing that, not done beats done.
    const bool otherAhead = seenFurther(*theirs, *mine);
    const bool thisAhead = seenFurther(*mine, *theirs);
    if (otherAhead && !thisAhead) return takeOthers();
    if (thisAhead && !otherAhead) return;
    if (sealVetoed || other.sealVetoed) return applyVeto();
    if (manuallyDone && !other.manuallyDone) takeOthers();
}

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
