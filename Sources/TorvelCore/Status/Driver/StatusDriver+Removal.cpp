/*
 * Takes sessions off the surface and decides what remains of their cards. A removal hands foreign
 * asks back, stops if a protected ask is left, drains the rest and then settles the card, which is
 * kept as an archived row, turned into a failure, stall or done tombstone, or erased. A process
 * exit that should leave the card in place goes through a reset with the same check for protected
 * asks. A click acknowledges an unseen failure, which also removes its tombstone, or consumes a
 * finished flare.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Status/Done/SessionDoneSeal.h"

namespace torvel {

namespace {

enum class TombstoneKind { stall, done };

// A card without a frontier may end automatically.
bool frontierAllowsAutomaticEnd(const SessionSnapshot& session) {
    return !session.doneActivityFrontier || session.doneActivityFrontier->permitsAutomaticEnd();
}

// Strips the process and the live work from the stored card. Unlike the conversion to a failure
// tombstone, it leaves status and open prompts as they are.
void convertToTombstone(std::map<std::string, SessionSnapshot>& sessions, const std::string& sessionId,
                        TombstoneKind kind, TimePoint at) {
    auto card = sessions.find(sessionId);
    if (card == sessions.end()) return;
    SessionSnapshot& session = card->second;
    // A done tombstone is sealed work, not a card that needs the user, so it is no `isTombstone`.
    if (kind == TombstoneKind::stall) session.isTombstone = true;
    if (kind == TombstoneKind::done) session.exitSealed = true;
    session.cliPid.reset();
    session.cliStartTime.reset();
    if (!session.subagents.empty() || !session.reapedSubagentDeaths.empty()) {
        session.migrateObservedSubagentProgress();
    }
    if (session.subagentProgress) session.subagentProgress->unconfirmRunning();
    session.subagents.clear();
    session.backgroundTasks.clear();
    if (kind == TombstoneKind::done) session.lastStirAt = at;
}

} // namespace

void StatusDriver::removeSession(const std::string& sessionId, StatusRemovalReason reason) {
    const std::string& id = sessionId;
    if (reason == StatusRemovalReason::sessionDied) recordDoneGesture(DoneRecordLog::Kind::processEnd, id);
    // Asks riding on this card go back to their own cards before this card's asks are drained.
    driverCarryForeignAsks(id);
    if (holdsProtectedAsks(id)) {
        driverLog("🛡️ removal kept a card holding a protected ask session=" + id + " reason=" +
                      std::string(caseName(reason)),
                  StatusDriverLogCategory::permissionDeny);
        return;
    }

    // The guard must know of the ending before the card is settled, because settling may ask it
    // whether to refuse a done tombstone. The sweep started here can remove other cards through a
    // nested `removeSession`, so no iterator into the sessions may be held across this call.
    if (reason == StatusRemovalReason::sessionDied) noteSessionEnding(id);
    if (mintsTombstones(reason)) {
        auto card = sessions().find(id);
        if (card != sessions().end() && card->second.reminderIsSet()) promptInput(StatusInput::reminderCleared(), id);
    }
    drainPermissions(id, std::nullopt, "removeSession", {}, false);
    drainQuestions(id, std::nullopt, "removeSession", QuestionDrainDisposition::resolve, {}, false);
    driverSessionLeavingSurface(id);

    settleRemovedCard(id, reason);
    driverSessionRemoved(id);
}

void StatusDriver::settleRemovedCard(const std::string& id, StatusRemovalReason reason) {
    const bool died = reason == StatusRemovalReason::sessionDied;

    // An archived card loses only its process when it dies. With an unseen failure it goes on to
    // the checks below instead.
    if (auto card = sessions().find(id);
        died && card != sessions().end() && card->second.archived && !card->second.holdsUnseenFailure()) {
        card->second.cliPid.reset();
        card->second.cliStartTime.reset();
        driverLog("🗄️ archived row outlives its process session=" + id, StatusDriverLogCategory::appState);
        return;
    }

    // An unseen failure outranks a limit stall, and a card that is already a tombstone is kept
    // without being converted twice.
    if (mintsTombstones(reason)) {
        auto card = sessions().find(id);
        if (card != sessions().end() && card->second.holdsUnseenFailure()) {
            if (!card->second.isTombstone) convertToFailureTombstone(id);
            return;
        }
        if (card != sessions().end() && card->second.limitStall) {
            if (!card->second.isTombstone) convertToStallTombstone(id);
            return;
        }
    }

    auto card = sessions().find(id);
    // From here on only a death can leave a card behind, and not for one that is already marked as
    // a tombstone.
    if (!died || card == sessions().end() || card->second.isTombstone) {
        sessions().erase(id);
        return;
    }

    // The exit may seal the card's finished work as done. The seal is worked out on a copy;
    // the stored card is sealed only by becoming a done tombstone.
    SessionSnapshot copy = card->second;
    const bool sealedBefore = sessionDoneSeal(copy, copy.gitFacts);
    const bool frontierAllows = frontierAllowsAutomaticEnd(copy);
    // A local card without a branch is sealed if it has no directory or if the git probe has
    // finished for that very directory. With the card in /a and the last finished probe in /b, the
    // missing branch proves nothing yet, and this step leaves the seal alone.
    if (frontierAllows && !copy.remoteHostId && !copy.gitBranch) {
        if (!copy.cwd) {
            copy.exitSealed = true;
        } else if (completedGitProbeCwd(id) == copy.cwd) {
            copy.exitSealed = true;
        }
    }
    // Declared work is sealed even on a git branch, but the frontier and a remote host still
    // prevent it.
    if (copy.declaredDone && frontierAllows && !copy.remoteHostId) copy.exitSealed = true;

    // A card marked done by hand while still working is first settled to idle in the store. The
    // copy is then taken again with only the seal carried over; otherwise the decision below would
    // still see the old working status.
    if (copy.manuallyDone &&
        (copy.status == AgentActivity::working || copy.status == AgentActivity::workingBackground)) {
        settleTickedCardForItsDeath(id);
        if (auto stored = sessions().find(id); stored != sessions().end()) {
            stored->second.currentTool.reset();
            stored->second.toolDescription.reset();
            const bool exitSealed = copy.exitSealed;
            copy = stored->second;
            copy.exitSealed = exitSealed;
        }
    }

    // A seal is fresh if it did not hold before this exit and was not set by hand. Only a fresh
    // one has to pass the guard and is noted there; an older one becomes a tombstone without
    // asking.
    const bool freshSeal = !sealedBefore && !copy.manuallyDone;
    if (!sessionDoneSeal(copy, copy.gitFacts)) {
        sessions().erase(id);
    } else if (!freshSeal) {
        convertToDoneTombstone(id);
    } else if (groupCloseRefuses(copy, id)) {
        sessions().erase(id);
    } else {
        if (copy.declaredDone) {
            if (DoneRecordLog* log = doneRecordLog()) log->record(DoneRecordLog::Kind::declaredCloseMint, id, copy, now());
        }
        convertToDoneTombstone(id);
        // The copy is passed because the conversion has just cleared the process fields of the
        // stored card.
        noteGroupCloseMint(copy, id);
    }
}

// Keeps the card after its process has ended. The ending is noted for every status, but an idle
// card needs nothing more. A working or waiting card loses its declared done, while a finished
// flare keeps it.
void StatusDriver::resetForProcessExit(const std::string& sessionId) {
    const std::string& id = sessionId;
    recordDoneGesture(DoneRecordLog::Kind::processEnd, id);
    noteSessionEnding(id);

    auto card = sessions().find(id);
    if (card == sessions().end()) return;
    switch (card->second.status) {
    case AgentActivity::working:
    case AgentActivity::workingBackground:
    case AgentActivity::needsInput: card->second.declaredDone = false; break;
    case AgentActivity::finishedFlare: break;
    case AgentActivity::idle: return;
    }

    driverCarryForeignAsks(id);
    if (holdsProtectedAsks(id)) {
        driverLog("🛡️ process-exit reset kept a card holding a protected ask session=" + id,
                  StatusDriverLogCategory::permissionDeny);
        return;
    }

    // Looked up again, since carrying asks away may have changed the sessions. A card with an
    // unseen failure keeps its status and tool, though its asks are drained all the same.
    card = sessions().find(id);
    const bool holdsUnseenFailure = card != sessions().end() && card->second.holdsUnseenFailure();
    if (!holdsUnseenFailure) {
        settleCardOfExitedProcess(id);
        if (auto settled = sessions().find(id); settled != sessions().end()) {
            settled->second.currentTool.reset();
            settled->second.toolDescription.reset();
        }
    }
    drainPermissions(id, std::nullopt, "process-exited", {}, false);
    drainQuestions(id, std::nullopt, "process-exited", QuestionDrainDisposition::resolve, {}, false);
    driverRefresh();
}

void StatusDriver::convertToStallTombstone(const std::string& sessionId) {
    convertToTombstone(sessions(), sessionId, TombstoneKind::stall, now());
}

void StatusDriver::convertToDoneTombstone(const std::string& sessionId) {
    convertToTombstone(sessions(), sessionId, TombstoneKind::done, now());
}

void StatusDriver::acknowledgeCardClick(const std::string& sessionId) {
    auto card = sessions().find(sessionId);
    if (card == sessions().end()) return;
    if (card->second.holdsUnseenFailure()) {
        promptInput(StatusInput::failureAcknowledged(), sessionId);
        // The acknowledgement stores a changed card, so the tombstone flag is read afresh. A card
        // that is no tombstone stays after the click.
        auto after = sessions().find(sessionId);
        if (after != sessions().end() && after->second.isTombstone) {
            removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
        }
    } else if (card->second.status == AgentActivity::finishedFlare) {
        promptInput(StatusInput::flareConsumed(), sessionId);
    }
}

} // namespace torvel
