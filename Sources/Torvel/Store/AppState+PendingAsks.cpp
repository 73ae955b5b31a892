/*
 * Decides which held ask or finished session the island shows next. `showNextPending` tries
 * permissions, then questions, then completions, moves the chosen ask to the front of its queue
 * and changes the surface only where `mayOpenSurface` agrees. Dismissed asks are skipped,
 * permissions by session and questions by prompt id. An ask the user is engaged with, or has a
 * non-empty draft for, keeps its place on screen.
 */
#include "Torvel/Store/AppState.h"

#include "TorvelCore/Status/Driver/StatusDriverAsks.h"

namespace torvel {

using StatusDriverAsks::sessionKey;

// Dismissal counts per session, so one dismissed session hides all its requests: with a queue of
// A, A, B and A dismissed, the result is 2.
std::optional<std::size_t> AppState::nextVisiblePermissionIndex() const {
    for (std::size_t index = 0; index < permissionStore.size(); ++index) {
        if (!dismissedPermissionSessionIdsValue.contains(sessionKey(permissionStore[index].event))) return index;
    }
    return std::nullopt;
}

// Dismissal counts per prompt here, so another question of the same session can still come up.
std::optional<std::size_t> AppState::nextVisibleQuestionIndex() const {
    for (std::size_t index = 0; index < questionStore.size(); ++index) {
        if (!dismissedQuestionPromptIdsValue.contains(questionStore[index].promptId)) return index;
    }
    return std::nullopt;
}

std::optional<QuestionRequest> AppState::visibleQuestion(const std::string& forSession) const {
    for (const QuestionRequest& question : questionStore) {
        if (sessionKey(question.event) == forSession && !dismissedQuestionPromptIdsValue.contains(question.promptId)) {
            return question;
        }
    }
    return std::nullopt;
}

// Names the ask a surface is showing, or none for a surface that is no prompt card or whose ask is
// gone or dismissed. Approval and question cards must carry a session id, as it is read without a
// check.
std::optional<std::string> AppState::visiblePromptId(const IslandSurface& on) const {
    const std::optional<std::string> session = on.sessionId();
    if (on.kind() == IslandSurface::Kind::questionCard) {
        const std::optional<QuestionRequest> question = visibleQuestion(*session);
        if (!question) return std::nullopt;
        return question->promptId;
    }
    if (on.kind() == IslandSurface::Kind::approvalCard) {
        if (dismissedPermissionSessionIdsValue.contains(*session)) return std::nullopt;
        for (const PermissionRequest& permission : permissionStore) {
            // The first request in queue order wins, so reordering the queue can change which of a
            // session's requests its card shows.
            if (sessionKey(permission.event) == *session) return permission.promptId;
        }
    }
    return std::nullopt;
}

// What an approval card on `on` shows: the held request `visiblePromptId(on)` names, never the
// head of the queue when that belongs to another session; none when nothing is visible.
std::optional<PermissionRequest> AppState::shownPermissionRequest(const IslandSurface& on) const {
    if (on.kind() != IslandSurface::Kind::approvalCard) return std::nullopt;
    const std::optional<std::string> promptId = visiblePromptId(on);
    if (!promptId) return std::nullopt;
    for (const PermissionRequest& permission : permissionStore) {
        if (permission.promptId == *promptId) return permission;
    }
    return std::nullopt;
}

// Tells whether the surface may give way to another. One that shows no ask always may.
bool AppState::mayOpenSurface(const IslandSurface& replacing) const {
    const std::optional<std::string> visible = visiblePromptId(replacing);
    if (!visible) return true;
    if (engagedPromptIdValue == visible) return false;
    // A draft that exists but is empty does not hold the surface.
    if (const std::optional<PromptDraft> draft = promptDraftStore.draft(*visible)) return draft->isEmpty();
    return true;
}

void AppState::markPromptEngaged(const std::string& promptId) { setEngagedPromptId(promptId); }

// The first kind with a visible entry settles the call, even if its card may not open, so
// completions wait as long as any ask is visible.
bool AppState::showNextPending(const TerminalProbe& isTerminalFrontmost) {
    ObservationBatch batch(*this);
    // Whether the surface changed: a caller that gets false knows nothing took the place of what
    // was shown (a completion card left standing would otherwise never close).
    if (!mayOpenSurface(surfaceValue)) return false;
    const IslandSurface before = surfaceValue;
    // Collapses a prompt card whose ask is no longer visible; a card that still has one is left
    // alone.
    const auto collapseEmptyPromptCard = [this] {
        const IslandSurface::Kind kind = surfaceValue.kind();
        const bool promptCard = kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard;
        if (promptCard && !visiblePromptId(surfaceValue)) setSurface(IslandSurface::collapsed());
    };

    if (const std::optional<std::size_t> index = nextVisiblePermissionIndex()) {
        std::vector<PermissionRequest>& queue = permissionQueue();
        // Copied before the erase, which would invalidate a reference. The others keep their
        // order: index 2 of A, B, C gives C, A, B.
        PermissionRequest request = queue[*index];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*index));
        queue.insert(queue.begin(), request);
        const std::string session = sessionKey(request.event);
        // While the session list is on screen, no approval card opens over it.
        const bool autoOpen = surfaceValue.kind() != IslandSurface::Kind::sessionList &&
                              shouldAutoOpenPendingSurface(session, isTerminalFrontmost);
        bool opened = false;
        if (mayOpenSurface(surfaceValue)) {
            // The active session follows the ask even when its card does not open by itself.
            setActiveSessionId(session);
            if (autoOpen) {
                setSurface(IslandSurface::approvalCard(session));
                opened = true;
            }
        }
        if (!opened && surfaceValue.kind() == IslandSurface::Kind::approvalCard) {
            // The approval card keeps showing the ask it showed.
            const std::optional<std::string> shown = visiblePromptId(surfaceValue);
            std::vector<PermissionRequest>& held = permissionQueue();
            // If B's ask was just moved ahead of the shown A, the queue goes from B, A back to A,
            // B, so its head matches the card.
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
        return surfaceValue != before;
    }

    if (const std::optional<std::size_t> index = nextVisibleQuestionIndex()) {
        // Both are copied out first, because after the move `index` may point at a different
        // question.
        const std::string promptId = questionStore[*index].promptId;
        const std::string session = sessionKey(questionStore[*index].event);
        moveQuestionToFront(*index);
        const bool gate = shouldAutoOpenQuestionSurface(session);
        const bool show = questionMayOpen(promptId, gate);
        if (mayOpenSurface(surfaceValue)) {
            setActiveSessionId(session);
            if (show) setSurface(IslandSurface::questionCard(session));
        }
        collapseEmptyPromptCard();
        return surfaceValue != before;
    }

    // Taking an entry removes it, so sessions that have left the store are dropped along the way.
    while (const std::optional<std::string> session = completions.takeFront()) {
        if (sessionStore.contains(*session)) {
            doShowCompletion(*session);
            return true;
        }
    }

    // Nothing is waiting. A prompt card is collapsed, while a completion card is left for the
    // caller to close.
    const IslandSurface::Kind kind = surfaceValue.kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) {
        setSurface(IslandSurface::collapsed());
    }
    return false;
}

void AppState::moveQuestionToFront(std::size_t index) {
    std::vector<QuestionRequest>& queue = questionQueue();
    QuestionRequest question = queue[index];
    // Read before the question leaves the queue: the prune that runs while it is out may drop its
    // deferred mark, which is put back at the end.
    const bool wasDeferred = deferredQuestionPromptIdsValue.contains(question.promptId);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    pruneDeferredQuestions();
    questionQueue().insert(questionQueue().begin(), question);
    pruneDeferredQuestions();
    if (wasDeferred) deferredQuestionPromptIdsValue.insert(question.promptId);
}

// Drafts are keyed by session, kind and discriminator, and the prompt id is bound to that key. A
// native discriminator wins over the one derived from the tool use id and question texts.
void AppState::bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                            const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                            const std::optional<std::string>& nativeDiscriminator) {
    const PromptDraftKey key{sessionKey, std::string(rawValue(kind)),
                             nativeDiscriminator.value_or(
                                 PromptDraftKey::discriminatorFor(event.toolUseId, questionTexts))};
    // A secret answer is never kept as a draft.
    if (isSecret) {
        promptDraftStore.discard(key);
        return;
    }
    promptDraftStore.bind(promptId, key);
}

// Dismissing also ends a deferral; taking the dismissal back does not restore it.
void AppState::driverQuestionDismissed(bool dismissed, const std::string& promptId) {
    std::set<std::string> ids = dismissedQuestionPromptIdsValue;
    if (dismissed) {
        ids.insert(promptId);
        deferredQuestionPromptIdsValue.erase(promptId);
    } else {
        ids.erase(promptId);
    }
    setDismissedQuestionPromptIds(std::move(ids));
}

// Acts only when the card on screen belongs to this session; any other surface stays as it is.
void AppState::driverSessionLeavingSurface(const std::string& sessionId) {
    ObservationBatch batch(*this);
    if (!surfaceValue.isCard() || surfaceValue.sessionId() != sessionId) return;
    completions.stopDeadline();
    const bool wasCompletion = surfaceValue.kind() == IslandSurface::Kind::completionCard;
    const bool shown = showNextPending(terminalFrontmostProbe);
    // `showNextPending` leaves a completion card standing when it finds nothing, so that card is
    // finished here. Its kind was noted earlier because the surface may have changed since.
    if (wasCompletion && !shown) showNextCompletionOrCollapse();
}

} // namespace torvel
