/*
 * Chooses which held ask the island shows and moves to the next one when the current surface may
 * give way. The lookups walk the host's two queues front to back and skip dismissed asks, so queue
 * order decides what a session's card displays. `showNextPending` builds on them: a visible
 * permission goes before any question, and completions get their turn only when neither is left.
 * Before replacing a surface it asks `mayOpenSurface`, which protects an ask the user is busy
 * with. The queues, dismissals and engaged ask live in the host, so nothing is cached here.
 */
#include "Torvel/Store/Asks/PendingAsks.h"

#include "Torvel/Store/Asks/PendingAsksHost.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Status/Driver/StatusDriverAsks.h"

#include <algorithm>

namespace torvel {

using StatusDriverAsks::sessionKey;

std::optional<std::size_t> PendingAsks::nextVisiblePermissionIndex() const {
    const std::vector<PermissionRequest>& permissions = host.permissions();
    for (std::size_t index = 0; index < permissions.size(); ++index) {
        // Permissions are dismissed per session, so one dismissal hides all of that session's
        // permissions; questions are dismissed one prompt at a time.
        if (!host.dismissedPermissionSessionIds().contains(sessionKey(permissions[index].event))) return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> PendingAsks::nextVisibleQuestionIndex() const {
    const std::vector<QuestionRequest>& questions = host.questions();
    for (std::size_t index = 0; index < questions.size(); ++index) {
        if (!host.dismissedQuestionPromptIds().contains(questions[index].promptId)) return index;
    }
    return std::nullopt;
}

std::optional<QuestionRequest> PendingAsks::visibleQuestion(const std::string& forSession) const {
    for (const QuestionRequest& question : host.questions()) {
        if (sessionKey(question.event) == forSession && !host.dismissedQuestionPromptIds().contains(question.promptId)) {
            return question;
        }
    }
    return std::nullopt;
}

// Both card kinds must carry a session id, since it is dereferenced for them. The card stores no
// prompt, so the answer is the session's first matching ask in the queue and can change when the
// queue is reordered.
std::optional<std::string> PendingAsks::visiblePromptId(const IslandSurface& on) const {
    const std::optional<std::string> session = on.sessionId();
    if (on.kind() == IslandSurface::Kind::questionCard) {
        const std::optional<QuestionRequest> question = visibleQuestion(*session);
        if (!question) return std::nullopt;
        return question->promptId;
    }
    if (on.kind() == IslandSurface::Kind::approvalCard) {
        if (host.dismissedPermissionSessionIds().contains(*session)) return std::nullopt;
        for (const PermissionRequest& permission : host.permissions()) {
            if (sessionKey(permission.event) == *session) return permission.promptId;
        }
    }
    return std::nullopt;
}

// What an approval card on `on` shows: the held request `visiblePromptId(on)` names, never the
// head of the queue when that belongs to another session; none when nothing is visible.
std::optional<PermissionRequest> PendingAsks::shownPermissionRequest(const IslandSurface& on) const {
    if (on.kind() != IslandSurface::Kind::approvalCard) return std::nullopt;
    const std::optional<std::string> promptId = visiblePromptId(on);
    if (!promptId) return std::nullopt;
    for (const PermissionRequest& permission : host.permissions()) {
        if (permission.promptId == *promptId) return permission;
    }
    return std::nullopt;
}

// A surface showing no visible ask can always be replaced. Otherwise its ask must be neither
// engaged nor holding an unsent draft.
bool PendingAsks::mayOpenSurface(const IslandSurface& replacing) const {
    const std::optional<std::string> visible = visiblePromptId(replacing);
    if (!visible) return true;
    if (host.engagedPromptId() == visible) return false;
    return !host.holdsUnsentDraft(*visible);
}

void PendingAsks::markPromptEngaged(const std::string& promptId) { host.setEngagedPromptId(promptId); }

bool PendingAsks::showNextPending(const TerminalProbe& isTerminalFrontmost) {
    StoreCards& cards = host.cards();
    StoreOperation operation(cards);
    // Whether the surface changed: a caller that gets false knows nothing took the place of what
    // was shown (a completion card left standing would otherwise never close).
    if (!mayOpenSurface(cards.surface())) return false;
    const IslandSurface before = cards.surface();
    // Without this, a card whose ask was answered or dismissed would stay up empty when the next
    // ask is not allowed to open.
    const auto collapseEmptyPromptCard = [this, &cards] {
        const IslandSurface::Kind kind = cards.surface().kind();
        const bool promptCard = kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard;
        if (promptCard && !visiblePromptId(cards.surface())) cards.setSurface(IslandSurface::collapsed());
    };
    SurfaceRules& rules = host.surfaceRules();

    if (const std::optional<std::size_t> index = nextVisiblePermissionIndex()) {
        std::vector<PermissionRequest>& queue = host.permissionQueue();
        // Copied before the erase, which would invalidate a reference. With P1 dismissed, [P1, P2,
        // P3] gives index 1 and becomes [P2, P1, P3].
        PermissionRequest request = queue[*index];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(*index));
        queue.insert(queue.begin(), request);
        const std::string session = sessionKey(request.event);
        const bool autoOpen =
            !rules.listHoldsAsksBack() && rules.shouldAutoOpenPendingSurface(session, isTerminalFrontmost);
        bool opened = false;
        if (mayOpenSurface(cards.surface())) {
            // The session becomes active even when its card may not open by itself.
            host.setActiveSessionId(session);
            if (autoOpen) {
                cards.setSurface(IslandSurface::approvalCard(session));
                opened = true;
            }
        }
        // If P3 of another session is on the card, [P2, P1, P3] becomes [P3, P2, P1], so the head
        // of the queue matches what the user sees.
        if (!opened && cards.surface().kind() == IslandSurface::Kind::approvalCard) {
            // The approval card keeps showing the ask it showed.
            const std::optional<std::string> shown = visiblePromptId(cards.surface());
            std::vector<PermissionRequest>& held = host.permissionQueue();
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
        // Returns even if nothing opened: a visible permission keeps questions and completions
        // waiting.
        return cards.surface() != before;
    }

    if (const std::optional<std::size_t> index = nextVisibleQuestionIndex()) {
        // Prompt and session are copied first because the index no longer points at this question
        // after the move.
        const std::string promptId = host.questions()[*index].promptId;
        const std::string session = sessionKey(host.questions()[*index].event);
        moveQuestionToFront(*index);
        const bool gate = rules.shouldAutoOpenQuestionSurface(session);
        const bool show = rules.questionMayOpen(promptId, gate);
        if (mayOpenSurface(cards.surface())) {
            host.setActiveSessionId(session);
            if (show) cards.setSurface(IslandSurface::questionCard(session));
        }
        collapseEmptyPromptCard();
        return cards.surface() != before;
    }

    // Completions whose card no longer exists are taken off and dropped until one can be shown.
    while (const std::optional<std::string> session = host.takeNextCompletion()) {
        if (cards.card(*session)) {
            host.showCompletion(*session);
            return true;
        }
    }

    // No visible ask remains, so a prompt card here is empty. The result is false even when it
    // collapses, as nothing took its place.
    const IslandSurface::Kind kind = cards.surface().kind();
    if (kind == IslandSurface::Kind::approvalCard || kind == IslandSurface::Kind::questionCard) {
        cards.setSurface(IslandSurface::collapsed());
    }
    return false;
}

bool PendingAsks::showNextPending() { return showNextPending(host.terminalFrontmostProbe()); }

void PendingAsks::moveQuestionToFront(std::size_t index) {
    SurfaceRules& rules = host.surfaceRules();
    std::vector<QuestionRequest>& queue = host.questionQueue();
    QuestionRequest question = queue[index];
    // Read before the erase: pruning while the question is out of the queue can drop its deferred
    // mark, which is set again once it is back. The index must be within the queue.
    const bool wasDeferred = rules.deferredQuestionPromptIds().contains(question.promptId);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    rules.pruneDeferredQuestions();
    host.questionQueue().insert(host.questionQueue().begin(), question);
    rules.pruneDeferredQuestions();
    if (wasDeferred) rules.deferQuestion(question.promptId);
}

} // namespace torvel
