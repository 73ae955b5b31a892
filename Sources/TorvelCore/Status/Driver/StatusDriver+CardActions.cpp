/*
 * Carries out what is done to a single session card: archiving it, bringing it back, removing it,
 * ticking it done and dismissing its needs-you state. Each action looks the card up, backs out
 * without side effects when the card is missing or, where a state is required, in the wrong one,
 * and then records the gesture before the card changes. Archiving and dismissing reach the card as
 * inputs through promptInput, while the done tick writes the session fields directly. A dismissal
 * also empties both ask queues of the card's entries and settles them by agent kind before the
 * card is told.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Status/Done/SessionDoneSeal.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <algorithm>

namespace torvel {

using StatusDriverAsks::orNil;
using StatusDriverAsks::sessionKey;

namespace {

// Moves the records `belongs` selects out of the queue, in queue order; the rest keep theirs.
template <typename Record, typename Predicate>
std::vector<Record> takeOut(std::vector<Record>& queue, Predicate belongs) {
    // The queue is rebuilt from two fresh vectors. With [A1, B1, A2] and a predicate for A, the
    // result is [A1, A2] and the queue becomes [B1]. The queue is assigned even when nothing
    // matched.
    std::vector<Record> taken;
    std::vector<Record> kept;
    for (Record& record : queue) (belongs(record) ? taken : kept).push_back(std::move(record));
    queue = std::move(kept);
    return taken;
}

} // namespace

bool StatusDriver::archiveCard(const std::string& sessionId, bool automatic) {
    auto card = sessions().find(sessionId);
    if (card == sessions().end()) return false;
    const SessionSnapshot& session = card->second;
    // A card that is waiting for input, has a reminder that has rung or is already archived stays
    // where it is. The false return tells the caller that nothing was recorded or changed.
    if (session.status == AgentActivity::needsInput || session.reminderHasRung() || session.archived) return false;

    recordDoneGesture(automatic ? DoneRecordLog::Kind::archiveTidy : DoneRecordLog::Kind::archiveUser, sessionId);
    driverLog("🗄️ archive session=" + sessionId + (automatic ? " auto" : ""), StatusDriverLogCategory::cardActions);
    promptInput(automatic ? StatusInput::sessionAutoArchived() : StatusInput::sessionArchived(), sessionId);
    return true;
}

bool StatusDriver::unarchiveCard(const std::string& sessionId) {
    auto card = sessions().find(sessionId);
    if (card == sessions().end() || !card->second.archived) return false;

    recordDoneGesture(DoneRecordLog::Kind::unarchive, sessionId);
    driverLog("🗄️ unarchive session=" + sessionId, StatusDriverLogCategory::cardActions);
    promptInput(StatusInput::sessionUnarchived(), sessionId);
    return true;
}

void StatusDriver::removeArchivedCard(const std::string& sessionId,
                                      const std::function<void(const std::string& sessionId)>& beforeRemoval) {
    auto card = sessions().find(sessionId);
    // Only an archived card can be removed this way, so a live card must be archived first.
    if (card == sessions().end() || !card->second.archived) return;

    recordDoneGesture(DoneRecordLog::Kind::removeArchived, sessionId);
    driverLog("🗄️ remove archived session=" + sessionId, StatusDriverLogCategory::cardActions);
    // The callback is optional and runs while the card is still in the map, so it can still look
    // up the session it is given.
    if (beforeRemoval) beforeRemoval(sessionId);
    removeSession(sessionId, StatusRemovalReason::archiveRemoved);
}

bool StatusDriver::toggleCardDone(const std::string& sessionId) {
    auto card = sessions().find(sessionId);
    if (card == sessions().end()) return false;
    const bool wasDone = card->second.manuallyDone;

    recordDoneGesture(wasDone ? DoneRecordLog::Kind::untick : DoneRecordLog::Kind::tick, sessionId);

    // The card is looked up again because the iterator taken before recordDoneGesture is not
    // relied on across that call. wasDone keeps the earlier value, so the flip below matches the
    // kind that was recorded.
    card = sessions().find(sessionId);
    if (card == sessions().end()) return false;
    SessionSnapshot& session = card->second;
    session.manuallyDone = !wasDone;
    if (!wasDone) {
        session.sealVetoed = false;
    } else {
        // Unticking a card its other evidence would still seal vetoes that seal.
        if (sessionDoneSeal(session, session.gitFacts)) session.sealVetoed = true;
        // Cleared only after the seal check above, which therefore sees the session with
        // manuallyDone already false but exitSealed still as it was.
        session.exitSealed = false;
    }
    session.lastStirAt = now();
    return true;
}

void StatusDriver::dismissNeedsYou(const std::string& sessionId) {
    auto card = sessions().find(sessionId);
    if (card == sessions().end() || card->second.status != AgentActivity::needsInput) return;
    // Taken before anything is settled, and used only in the closing log line. It can differ from
    // the queued count: three open prompts with one queued ask log queued=1 open=3.
    const std::size_t openCount = card->second.openPrompts.size();

    recordDoneGesture(DoneRecordLog::Kind::dismissNeedsYou, sessionId);

    // Both queues give up the card's asks before any reply goes out.
    const std::vector<QuestionRequest> questions = takeOut(
        questionQueue(), [&](const QuestionRequest& question) { return sessionKey(question.event) == sessionId; });
    // Matching goes through sessionKey rather than the raw session id, so an ask that carries no
    // id is also found when the "default" card is dismissed.
    const std::vector<PermissionRequest> permissions =
        takeOut(permissionQueue(),
                [&](const PermissionRequest& permission) { return sessionKey(permission.event) == sessionId; });

    for (const QuestionRequest& question : questions) {
        // The channel decides how a question ends. A Codex CLI question is abandoned by its prompt
        // id, an app-server question is only logged and gets no reply from here, and the others
        // are answered with no decision.
        if (question.isCodexCLI()) {
            codexCLIAbandon(question.promptId);
        } else if (question.isCodexAppServer()) {
            driverLog("↩︎ question no-decision reason=dismissNeedsYou(codexAppServer) session=" + sessionId +
                          " promptId=" + question.promptId,
                      StatusDriverLogCategory::appState);
        } else {
            driverLog("↩︎ question no-decision reason=dismissNeedsYou session=" + sessionId +
                          " promptId=" + question.promptId,
                      StatusDriverLogCategory::appState);
            answerQuestion(question, StatusReplies::noDecision());
        }
    }
    for (const PermissionRequest& permission : permissions) {
        // An agent whose own gate runs on no decision is denied, so the dismissal is not handed to that gate.
        const bool gateRuns = StatusReplies::gateRunsOnNoDecision(permission.event);
        driverLog(std::string(gateRuns ? "⚠️ permission deny reason=dismissNeedsYou(gateRunsOnNoDecision)"
                                       : "↩︎ permission no-decision reason=dismissNeedsYou") +
                      " session=" + sessionId + " toolUseId=" + orNil(permission.toolUseId()) +
                      " tool=" + orNil(permission.event.toolName),
                  StatusDriverLogCategory::appState);
        answerPermission(permission, gateRuns ? StatusReplies::deny() : StatusReplies::noDecision());
    }

    driverPermissionsDrained(sessionId);
    // Sent even when both queues held nothing for the card, so a card that waits only on open
    // prompts can be dismissed too.
    promptInput(StatusInput::needsYouDismissed(), sessionId);
    const std::size_t taken = questions.size() + permissions.size();
    driverLog("↩︎ needs-you dismissed reason=userDismiss session=" + sessionId + " queued=" + std::to_string(taken) +
                  " open=" + std::to_string(openCount),
              StatusDriverLogCategory::appState);
    // The next pending ask is brought up only if this call took something out of a queue; the
    // refresh runs either way.
    if (taken > 0) driverShowNextPending();
    driverRefresh();
}

} // namespace torvel
