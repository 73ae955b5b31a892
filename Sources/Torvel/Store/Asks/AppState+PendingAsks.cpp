/*
 * Chooses which waiting ask the user sees next and guards the one already on screen.
 * showNextPending tries undismissed permissions first, then undismissed questions, then finished
 * sessions, and gives up at once when mayOpenSurface finds the user busy with the shown ask. The
 * queues, dismissed sets and surface all live in the store, and queue order matters: the chosen
 * ask is moved to the front, and a card shows the first matching entry of its session. The driver
 * methods at the end keep draft keys and dismissals current and ask for a successor when a
 * session's card leaves the surface.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Jump/HostProbes.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"

namespace torvel {

using StatusDriverAsks::sessionKey;

// Permissions are dismissed per session, so one dismissal skips every request of that session.
// With requests of sessions A, A, B and A dismissed, the result is 2.
std::optional<std::size_t> AppStatePendingAsks::nextVisiblePermissionIndex() const {
    for (std::size_t index = 0; index < store().permissionStore.size(); ++index) {
        if (!store().dismissedPermissionSessionIdsValue.contains(sessionKey(store().permissionStore[index].event))) return index;
    }
    return std::nullopt;
}

// Questions are dismissed one at a time by prompt id, so a session's next question stays eligible
// after its first is dismissed.
std::optional<std::size_t> AppStatePendingAsks::nextVisibleQuestionIndex() const {
    for (std::size_t index = 0; index < store().questionStore.size(); ++index) {
        if (!store().dismissedQuestionPromptIdsValue.contains(store().questionStore[index].promptId)) return index;
    }
    return std::nullopt;
}

// Hands back a copy, which stays valid when the queue is reordered later.
std::optional<QuestionRequest> AppStatePendingAsks::visibleQuestion(const std::string& forSession) const {
    for (const QuestionRequest& question : store().questionStore) {
        if (sessionKey(question.event) == forSession && !store().dismissedQuestionPromptIdsValue.contains(question.promptId)) {
            return question;
        }
    }
    return std::nullopt;
}

// Both card kinds dereference the session id, so a question or approval card must carry one. Other
// surfaces show no ask and give none.
std::optional<std::string> AppStatePendingAsks::visiblePromptId(const IslandSurface& on) const {
    const std::optional<std::string> session = on.sessionId();
    if (on.kind() == IslandSurface::Kind::questionCard) {
        const std::optional<QuestionRequest> question = visibleQuestion(*session);
        if (!question) return std::nullopt;
        return question->promptId;
    }
    if (on.kind() == IslandSurface::Kind::approvalCard) {
        if (store().dismissedPermissionSessionIdsValue.contains(*session)) return std::nullopt;
        for (const PermissionRequest& permission : store().permissionStore) {
            // The first request of the session wins, so reordering the queue can change what an
            // open approval card shows.
            if (sessionKey(permission.event) == *session) return permission.promptId;
        }
    }
    return std::nullopt;
}

// What an approval card on `on` shows: the held request `visiblePromptId(on)` names, never the
// head of the queue when that belongs to another session; none when nothing is visible.
std::optional<PermissionRequest> AppStatePendingAsks::shownPermissionRequest(const IslandSurface& on) const {
    if (on.kind() != IslandSurface::Kind::approvalCard) return std::nullopt;
    const std::optional<std::string> promptId = visiblePromptId(on);
    if (!promptId) return std::nullopt;
    for (const PermissionRequest& permission : store().permissionStore) {
        if (permission.promptId == *promptId) return permission;
    }
    return std::nullopt;
}

// An ask that is no longer visible protects nothing. A visible one blocks replacement while it is
// engaged, even without any text, or while its draft has content.
bool AppStatePendingAsks::mayOpenSurface(const IslandSurface& replacing) const {
    const std::optional<std::string> visible = visiblePromptId(replacing);
    if (!visible) return true;
    if (store().engagedPromptIdValue == visible) return false;
    if (const std::optional<PromptDraft> draft = store().promptDraftStore.draft(*visible)) return draft->isEmpty();
    return true;
}

void AppStatePendingAsks::markPromptEngaged(const std::string& promptId) { store().setEngagedPromptId(promptId); }

bool AppStatePendingAsks::showNextPending(const TerminalProbe& isTerminalFrontmost) {
    AppState::ObservationBatch batch(store());
    // Whether the surface changed: a caller that gets false knows nothing took the place of what
    // was shown (a completion card left standing would otherwise never close).
    if (!mayOpenSurface(store().surfaceValue)) return false;
    // Compared by value at the end, so setting the same card again counts as no change.
    const IslandSurface before = store().surfaceValue;
    // A branch below may pick an ask without opening its card. This then folds a prompt card whose
    // own ask is gone, and leaves other surfaces alone.
    const auto collapseEmptyPromptCard = [this] {
        const IslandSurface::Kind kind = store().surfaceValue.kind();
        const bool promptCard = kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard;
        if (promptCard && !visiblePromptId(store().surfaceValue)) store().setSurface(IslandSurface::collapsed());
    };

    if (const std::optional<std::size_t> index = nextVisiblePermissionIndex()) {
        std::vector<PermissionRequest>& queue = store().permissionQueue();
        // Copied before the erase, which would invalidate a reference. With P0 dismissed, P0, P1,
        // P2 becomes P1, P0, P2.
        PermissionRequest request = queue[*index];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*index));
        queue.insert(queue.begin(), request);
        const std::string session = sessionKey(request.event);
        // An ask that may not open by itself is still moved to the front, and its session can
        // still become the active one.
        const bool autoOpen = !store().listHoldsAsksBack() &&
                              store().shouldAutoOpenPendingSurface(session, isTerminalFrontmost);
        bool opened = false;
        if (mayOpenSurface(store().surfaceValue)) {
            store().setActiveSessionId(session);
            if (autoOpen) {
                store().setSurface(IslandSurface::approvalCard(session));
                opened = true;
            }
        }
        if (!opened && store().surfaceValue.kind() == IslandSurface::Kind::approvalCard) {
            // The approval card keeps showing the ask it showed.
            const std::optional<std::string> shown = visiblePromptId(store().surfaceValue);
            std::vector<PermissionRequest>& held = store().permissionQueue();
            // With a1 picked while the card shows b1 of another session, the queue a1, b1 turns
            // back into b1, a1.
            if (shown && *shown != held.front().promptId) {
                auto found = std::find_if(held.begin(), held.end(),
                                          [&](const PermissionRequest& each) { return each.promptId == *shown; });
                if (found != held.end()) {
                    PermissionRequest front = *found;
                    held.erase(found);
                    held.insert(held.begin(), front);
                }
            }
        }
        collapseEmptyPromptCard();
        return store().surfaceValue != before;
    }

    // Reached only when every queued permission is dismissed or there is none.
    if (const std::optional<std::size_t> index = nextVisibleQuestionIndex()) {
        // The id and session are copied first, because the index names a different entry once the
        // question has moved.
        const std::string promptId = store().questionStore[*index].promptId;
        const std::string session = sessionKey(store().questionStore[*index].event);
        moveQuestionToFront(*index);
        const bool gate = store().shouldAutoOpenQuestionSurface(session);
        // Besides answering, this records the question as deferred while the user's list is open,
        // so it has to run even if the surface may not be replaced.
        const bool show = store().questionMayOpen(promptId, gate);
        if (mayOpenSurface(store().surfaceValue)) {
            store().setActiveSessionId(session);
            if (show) store().setSurface(IslandSurface::questionCard(session));
        }
        collapseEmptyPromptCard();
        return store().surfaceValue != before;
    }

    // Finished sessions that no longer have a card are skipped; the first that still has one is
    // shown.
    while (const std::optional<std::string> session = store().completions.takeFront()) {
        if (store().sessionStore.contains(*session)) {
            store().doShowCompletion(*session);
            return true;
        }
    }

    // With nothing left to show, an ask card folds here, but a completion card stays up and the
    // false result leaves it to the caller.
    const IslandSurface::Kind kind = store().surfaceValue.kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) {
        store().setSurface(IslandSurface::collapsed());
    }
    return false;
}

bool AppStatePendingAsks::showNextPending() { return showNextPending(store().hostProbes().terminalFrontmostProbe); }

// The index must lie within the queue; it is not checked.
void AppStatePendingAsks::moveQuestionToFront(std::size_t index) {
    std::vector<QuestionRequest>& queue = store().questionQueue();
    QuestionRequest question = queue[index];
    // Read before the erase, since pruning drops the id while the question is out of the queue.
    // With q1 and q2 deferred and q2 moved, the set shrinks to q1 and gets q2 back at the end.
    const bool wasDeferred = store().deferredQuestionPromptIdsValue.contains(question.promptId);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    store().pruneDeferredQuestions();
    store().questionQueue().insert(store().questionQueue().begin(), question);
    store().pruneDeferredQuestions();
    if (wasDeferred) store().deferredQuestionPromptIdsValue.insert(question.promptId);
}

void AppStateStatusDriver::bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                            const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                            const std::optional<std::string>& nativeDiscriminator) {
    // The key is built from session, kind and discriminator, not from the prompt id. A native
    // discriminator takes precedence over the one derived from the tool use id and question texts.
    const PromptDraftKey key{sessionKey, std::string(rawValue(kind)),
                             nativeDiscriminator.value_or(
                                 PromptDraftKey::discriminatorFor(event.toolUseId, questionTexts))};
    // A secret answer is never kept as a draft.
    if (isSecret) {
        store().promptDraftStore.discard(key);
        return;
    }
    store().promptDraftStore.bind(promptId, key);
}

// Dismissing also ends a deferral, so the question is not replayed when the list folds. Taking the
// dismissal back does not restore the deferral.
void AppStateStatusDriver::driverQuestionDismissed(bool dismissed, const std::string& promptId) {
    std::set<std::string> ids = store().dismissedQuestionPromptIdsValue;
    if (dismissed) {
        ids.insert(promptId);
        store().deferredQuestionPromptIdsValue.erase(promptId);
    } else {
        ids.erase(promptId);
    }
    store().setDismissedQuestionPromptIds(std::move(ids));
}

void AppStateStatusDriver::driverSessionLeavingSurface(const std::string& sessionId) {
    AppState::ObservationBatch batch(store());
    // A session that is not the one on the current card leaves without touching the surface.
    if (!store().surfaceValue.isCard() || store().surfaceValue.sessionId() != sessionId) return;
    store().completions.stopDeadline();
    const bool wasCompletion = store().surfaceValue.kind() == IslandSurface::Kind::completionCard;
    const bool shown = store().showNextPending(store().hostProbes().terminalFrontmostProbe);
    // showNextPending folds ask cards itself but not a completion card, so that case is finished
    // here.
    if (wasCompletion && !shown) store().showNextCompletionOrCollapse();
}

} // namespace torvel
