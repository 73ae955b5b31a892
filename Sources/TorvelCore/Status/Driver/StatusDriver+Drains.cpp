/*
 * Takes asks out of the permission and question queues when they are resolved, withdrawn or cut
 * off, and keeps the cards in step with what was taken. The shared pattern is to select asks, pull
 * them from the queue, send the replies and then feed a promptResolved input per ask, so
 * re-entrant calls see a queue that is already settled. Queues are first tested through the read
 * accessors and opened for writing only when something matches. The file also answers queries
 * about the asks a card holds, picks prompt ids, and advances the status clock over the cards.
 */
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include "TorvelCore/Status/Driver/StatusDriverAsks.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Status/Engine/StatusTickFingerprint.h"

#include <algorithm>
#include <utility>

namespace torvel {

namespace {

// Protected-ask and native-channel queries count an ask without a session id as the "default"
// card's; drains never select such an ask.
using StatusDriverAsks::isProtected;
using StatusDriverAsks::sessionKey;

// The rule shared by both drains. Without a promptId it takes the session's asks as a group, with
// one it takes only that prompt, and ids in `sparing` stay queued in either case.
template <typename Ask>
bool drainSelects(const Ask& ask, const std::string& forSession, const std::optional<std::string>& promptId,
                  const std::set<std::string>& sparing) {
    if (ask.event.sessionId != forSession) return false;
    if (promptId && ask.promptId != *promptId) return false;
    return !sparing.contains(ask.promptId);
}

// Moves the asks `selects` picks out of `queue`, keeping the others in order. Nothing is copied
// and a queue with no pick is left untouched, so draining one ask of many costs one pass.
template <typename Ask, typename Selects>
std::vector<Ask> extracted(std::vector<Ask>& queue, Selects selects) {
    std::vector<Ask> picked;
    auto kept = queue.begin();
    for (auto ask = queue.begin(); ask != queue.end(); ++ask) {
        if (selects(*ask)) {
            picked.push_back(std::move(*ask));
        } else {
            // Kept asks slide left over the picked ones. For [a, X, b, Y, c] with X and Y picked,
            // b moves to slot 1 and c to slot 2, and the tail from slot 3 is erased. The check
            // avoids moving an ask onto itself while nothing has been picked yet.
            if (kept != ask) *kept = std::move(*ask);
            ++kept;
        }
    }
    if (!picked.empty()) queue.erase(kept, queue.end());
    return picked;
}

// Compares the ask's own session id, so an ask without one is not found under any card.
template <typename Ask>
bool heldUnder(const std::vector<Ask>& queue, const std::string& sessionId, const std::string& promptId) {
    for (const Ask& ask : queue) {
        if (ask.event.sessionId == sessionId && ask.promptId == promptId) return true;
    }
    return false;
}

} // namespace

// Denies the selected permissions. Protected ones stay queued unless answeringProtected is set.
// driverPermissionsDrained is called first and runs even when the drain then finds nothing to
// take.
void StatusDriver::drainPermissions(const std::string& forSession, const std::optional<std::string>& promptId,
                                    const std::string& reason, const std::set<std::string>& sparing,
                                    bool answeringProtected) {
    driverPermissionsDrained(forSession);

    // The queue is settled before any reply goes out, so a reply that re-enters the driver sees
    // the asks already gone.
    auto selects = [&](const PermissionRequest& permission) {
        return drainSelects(permission, forSession, promptId, sparing) &&
               (answeringProtected || !isProtected(permission));
    };
    // Only a drain that takes something marks the asks changed.
    if (std::ranges::none_of(readPermissionQueue(), selects)) return;
    const std::vector<PermissionRequest> drained = extracted(permissionQueue(), selects);

    for (const PermissionRequest& permission : drained) {
        driverLog("⚠️ permission deny reason=drainPermissions(" + reason + ") session=" + forSession +
                      " toolUseId=" + permission.toolUseId().value_or("nil") +
                      " tool=" + permission.event.toolName.value_or("nil"),
                  StatusDriverLogCategory::appState);
        answerPermission(permission, StatusReplies::deny());
    }
    // A second loop, so that the agents all have their replies before the first status input can
    // change the card or set off effects.
    for (const PermissionRequest& permission : drained) {
        promptInput(StatusInput::promptResolved(permission.promptId), forSession);
    }
}

// Either resolves the selected questions or sends them to the back of the queue. Only the
// resolving form abandons questions, reports them to the card and holds back protected ones.
void StatusDriver::drainQuestions(const std::string& forSession, const std::optional<std::string>& promptId,
                                  const std::string& reason, QuestionDrainDisposition disposition,
                                  const std::set<std::string>& sparing, bool answeringProtected) {
    auto selects = [&](const QuestionRequest& question) {
        // A requeue only reorders, so it moves protected questions like any other.
        return drainSelects(question, forSession, promptId, sparing) &&
               (disposition != QuestionDrainDisposition::resolve || answeringProtected || !isProtected(question));
    };
    if (std::ranges::none_of(readQuestionQueue(), selects)) return;
    std::vector<QuestionRequest> selected = extracted(questionQueue(), selects);

    switch (disposition) {
    case QuestionDrainDisposition::requeue:
        // The selected questions go behind the rest in their old relative order. Draining A from
        // [A1, B1, A2, C1] gives [B1, C1, A1, A2], and no reply or status input is sent.
        for (QuestionRequest& question : selected) questionQueue().push_back(std::move(question));
        return;
    case QuestionDrainDisposition::resolve:
        for (const QuestionRequest& question : selected) abandonQuestion(question, forSession, reason);
        for (const QuestionRequest& question : selected) {
            promptInput(StatusInput::promptResolved(question.promptId), forSession);
        }
        return;
    }
}

// Collects from both queues into one set, so an id that occurs in both appears once. The result
// has the shape of the `sparing` argument of the drains.
std::set<std::string> StatusDriver::protectedAskPromptIds(const std::string& sessionId) {
    std::set<std::string> ids;
    for (const PermissionRequest& permission : readPermissionQueue()) {
        if (sessionKey(permission.event) == sessionId && isProtected(permission)) ids.insert(permission.promptId);
    }
    for (const QuestionRequest& question : readQuestionQueue()) {
        if (sessionKey(question.event) == sessionId && isProtected(question)) ids.insert(question.promptId);
    }
    return ids;
}

bool StatusDriver::holdsProtectedAsks(const std::string& sessionId) {
    return !protectedAskPromptIds(sessionId).empty();
}

// These are the queued questions that came over one of the two Codex channels instead of a hook
// connection.
std::set<std::string> StatusDriver::nativeChannelQuestionPromptIds(const std::string& sessionId) {
    std::set<std::string> ids;
    for (const QuestionRequest& question : readQuestionQueue()) {
        if (sessionKey(question.event) != sessionId) continue;
        if (question.isCodexCLI() || question.isCodexAppServer()) ids.insert(question.promptId);
    }
    return ids;
}

// Closes the card's open prompts of one kind without touching the queues or sending any reply.
void StatusDriver::resolveOpenPrompts(PromptKind ofKind, const std::string& sessionId,
                                      const std::set<std::string>& sparing) {
    auto card = readSessions().find(sessionId);
    if (card == readSessions().end()) return;
    // The ids are copied out first because promptInput may change openPrompts, or the card itself,
    // while the loop is running.
    std::vector<std::string> ids;
    for (const OpenPrompt& prompt : card->second.openPrompts) {
        if (prompt.kind == ofKind && !sparing.contains(prompt.id)) ids.push_back(prompt.id);
    }
    for (const std::string& id : ids) promptInput(StatusInput::promptResolved(id), sessionId);
}

// Picks the most specific id on offer: the connection's, then the tool use's, then one built from
// kind and session. Empty strings count as absent. The built id is the same for each ask of one
// kind in a session, so two such asks cannot be told apart by it.
std::string StatusDriver::promptId(const std::optional<std::string>& connectionPromptId, const HookEvent& event,
                                   PromptKind kind, const std::string& sessionId) {
    if (connectionPromptId && !connectionPromptId->empty()) return *connectionPromptId;
    if (event.toolUseId && !event.toolUseId->empty()) return *event.toolUseId;
    return "legacy:" + std::string(rawValue(kind)) + ":" + sessionId;
}

// Handles a connection that closed while its asks were still queued. With a promptId only that ask
// is settled, possibly under another card; without one the asks of the whole session are.
void StatusDriver::handlePeerDisconnect(const std::string& sessionId, const std::optional<std::string>& promptId) {
    std::string target = sessionId;
    std::vector<std::string> toMark;

    if (!promptId) {
        bool holdsAny = false;
        for (const QuestionRequest& question : readQuestionQueue()) holdsAny = holdsAny || question.event.sessionId == sessionId;
        for (const PermissionRequest& permission : readPermissionQueue()) {
            holdsAny = holdsAny || permission.event.sessionId == sessionId;
        }
        // With no ask queued for the session there is nothing left to settle, so its card is not
        // touched.
        if (!holdsAny) return;
        auto card = readSessions().find(sessionId);
        if (card != readSessions().end()) {
            for (const OpenPrompt& prompt : card->second.openPrompts) {
                // Only prompts that came in over a socket can lose one; prompts of other origins
                // are not marked as disconnected.
                if (prompt.origin == PromptOrigin::socket) toMark.push_back(prompt.id);
            }
        }
    } else {
        const std::string& id = *promptId;
        if (!heldUnder(readPermissionQueue(), sessionId, id) && !heldUnder(readQuestionQueue(), sessionId, id)) {
            // The server knows the connection by the card it first named; the ask may since
            // have been filed under another card.
            std::optional<std::string> elsewhere;
            for (const PermissionRequest& permission : readPermissionQueue()) {
                if (permission.promptId == id) {
                    elsewhere = permission.event.sessionId;
                    break;
                }
            }
            if (!elsewhere) {
                for (const QuestionRequest& question : readQuestionQueue()) {
                    if (question.promptId == id) {
                        elsewhere = question.event.sessionId;
                        break;
                    }
                }
            }
            if (elsewhere) target = *elsewhere;
        }
        // The final check after the retargeting. An ask that was already answered, or that carries
        // no session id, is under no card here, and the disconnect ends without effect.
        if (!heldUnder(readPermissionQueue(), target, id) && !heldUnder(readQuestionQueue(), target, id)) return;
        toMark.push_back(id);
    }

    // The disconnect is reported before the drains, which go on to report the same asks as
    // resolved. The drains include protected asks, since the last argument is true.
    for (const std::string& id : toMark) promptInput(StatusInput::promptSocketDisconnected(id), target);
    drainQuestions(target, promptId, "peer-disconnect", QuestionDrainDisposition::resolve, {}, true);
    drainPermissions(target, promptId, "peer-disconnect", {}, true);
    settleAfterWithdrawnAsks(target);
}

// Lets go of asks named by id, protected or not, and replies with the notHeld body instead of a
// denial. An empty id set matches nothing and ends at the early return.
void StatusDriver::releaseDroppedAsks(const std::string& forSession, const std::set<std::string>& promptIds,
                                      const std::string& reason) {
    const auto dropped = [&](const auto& ask) {
        return ask.event.sessionId == forSession && promptIds.contains(ask.promptId);
    };
    // Only a hook connection waits on the agent's side; the Codex channels end their own asks.
    const auto droppedQuestion = [&](const QuestionRequest& question) {
        return dropped(question) && question.resolution.isHook();
    };
    // Only a queue that loses an ask is marked changed.
    std::vector<PermissionRequest> permissions;
    if (std::ranges::any_of(readPermissionQueue(), dropped)) permissions = extracted(permissionQueue(), dropped);
    std::vector<QuestionRequest> questions;
    if (std::ranges::any_of(readQuestionQueue(), droppedQuestion)) questions = extracted(questionQueue(), droppedQuestion);
    if (permissions.empty() && questions.empty()) return;

    const std::string body(StatusReplies::notHeld);
    for (const PermissionRequest& permission : permissions) {
        driverLog("↩︎ ask withdrawn reason=" + reason + " session=" + forSession + " prompt=" + permission.promptId +
                      " tool=" + permission.event.toolName.value_or("nil"),
                  StatusDriverLogCategory::appState);
        answerPermission(permission, body);
    }
    for (const QuestionRequest& question : questions) {
        driverLog("↩︎ ask withdrawn reason=" + reason + " session=" + forSession + " prompt=" + question.promptId,
                  StatusDriverLogCategory::appState);
        answerQuestion(question, body);
    }
    // Status inputs start only after the replies for both queues are out, in the same order as in
    // the drains.
    for (const PermissionRequest& permission : permissions) {
        promptInput(StatusInput::promptResolved(permission.promptId), forSession);
    }
    for (const QuestionRequest& question : questions) {
        promptInput(StatusInput::promptResolved(question.promptId), forSession);
    }
    settleAfterWithdrawnAsks(forSession);
}

// A card that still needs input keeps its tool fields, because another ask may be behind them. The
// next pending ask and the refresh follow even when the card is gone.
void StatusDriver::settleAfterWithdrawnAsks(const std::string& sessionId) {
    // A card no longer asking runs no tool it was asked about.
    auto card = sessions().find(sessionId);
    if (card != sessions().end() && card->second.status != AgentActivity::needsInput) {
        card->second.currentTool.reset();
        card->second.toolDescription.reset();
    }
    driverShowNextPending();
    driverRefresh();
}

// Gives each card one tick of the status engine. The ids are copied first, since effects may
// remove cards and so invalidate an iterator over the map.
void StatusDriver::advanceStatusClock() {
    std::vector<std::string> ids;
    for (const auto& [id, session] : readSessions()) ids.push_back(id);

    // Read only: a tick that changes nothing marks no card changed, so nothing redraws.
    for (const std::string& id : ids) {
        auto card = readSessions().find(id);
        if (card == readSessions().end()) continue;  // an earlier card's effects removed it
        // The engine works on a copy, so the stored card stays as it was until the fingerprints
        // have been compared.
        SessionSnapshot ticked = card->second;
        const StatusTickFingerprint before(ticked);
        StatusEngine::Effects effects = statusEngine().apply(StatusInput::tick(id), ticked);
        // The commit comes before the effects, so they find the ticked state in the map. Effects
        // are run even when the fingerprint did not change and nothing was committed.
        if (StatusTickFingerprint(ticked) != before) commitTick(ticked, id);
        for (const SideEffect& effect : effects) executeEffect(effect, id);
    }
}

} // namespace torvel
