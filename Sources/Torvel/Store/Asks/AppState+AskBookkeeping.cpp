/*
 * Moves the island, the active session, the dismissed sets and the prompt drafts along as asks are
 * queued, dismissed, abandoned or drained. The status driver reports what happened; the methods
 * then read the two ask queues and the current surface, let the surface rules and shown asks
 * decide whether a card may come up, and write through the store's setters, which announce a
 * change only when the value differs. Where a card goes away, pending asks get the free place
 * first.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Completion/Completions.h"

#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Log/Log.h"

namespace torvel {

namespace {

const Log& permissionDenyLog() {
    static const Log log("PermissionDeny");
    return log;
}

const Log& driverAppStateLog() {
    static const Log log("AppState");
    return log;
}

} // namespace

void AppStateStatusDriver::abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                               const std::string& reason) {
    // Only a question that came in permission form over a hook is logged as a deny; for other
    // questions abandoning sends no permission deny, so the log stays silent.
    if (question.resolution.isHook() && question.isFromPermission) {
        driverAppStateLog().info("⚠️ permission deny reason=drainQuestions(" + reason + ") session=" + sessionId +
                                 " tool=AskUserQuestion");
    }
    // The hook slot takes the deny body for a permission-form ask and "{}" otherwise.
    question.abandon([this](const std::string& promptId) {
        // The controller is optional, so without one the callback does nothing.
        if (store().services().codexCLIQuestionsController) store().services().codexCLIQuestionsController->abandon(promptId);
    });
}

void AppStateStatusDriver::driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) {
    StoreCore::ObservationBatch batch(store());
    if (kind == PromptKind::permission) {
        // The order matters: while the list holds asks back, the terminal probe rule is not
        // consulted at all.
        const bool open = !store().surfaceRules().listHoldsAsksBack() &&
                          store().surfaceRules().shouldAutoOpenPendingSurface(sessionId, store().hostProbes().terminalFrontmostProbe);
        if (store().shownAsks().mayOpenSurface(store().surfaceValue)) {
            // The active session moves even when the card itself is not to open; only
            // mayOpenSurface holds both back.
            store().setActiveSessionId(sessionId);
            if (open) store().setSurface(IslandSurface::approvalCard(sessionId));
        }
    } else {
        // The back of the queue is the newest ask, which need not be the only one: the ask
        // handlers also call this for an ask queued behind hidden ones.
        const std::optional<std::string> lastPromptId =
            store().questionStore.empty() ? std::nullopt : std::optional<std::string>(store().questionStore.back().promptId);
        const bool gate = store().surfaceRules().shouldAutoOpenQuestionSurface(event.sessionId.value_or("default"));
        const bool show = store().surfaceRules().questionMayOpen(lastPromptId, gate);
        if (store().shownAsks().mayOpenSurface(store().surfaceValue)) {
            store().setActiveSessionId(sessionId);
            if (show) store().surfaceRules().openPromptSurface(IslandSurface::questionCard(sessionId));
        }
    }
    // Sounds for both kinds and whether or not a card opened, so an ask that stays hidden is still
    // heard.
    store().services().soundPlayer.handleEvent("PermissionRequest");
}

// With permissions left, the next pending ask is shown. With none left, the island collapses only
// if it still shows an approval card; a question card or another surface stays as it is.
void AppStateStatusDriver::driverPermissionHeadLeft() {
    StoreCore::ObservationBatch batch(store());
    if (!store().permissionStore.empty()) {
        store().pendingAsks().showNextPending(store().hostProbes().terminalFrontmostProbe);
    } else if (store().surfaceValue.kind() == IslandSurface::Kind::approvalCard) {
        store().setSurface(IslandSurface::collapsed());
    }
}

void AppStateStatusDriver::driverPermissionsDrained(const std::string& forSession) {
    if (!store().dismissedPermissionSessionIdsValue.contains(forSession)) return;
    // Edits a copy and assigns it back, because only the setter compares the values and announces
    // the change.
    std::set<std::string> ids = store().dismissedPermissionSessionIdsValue;
    ids.erase(forSession);
    store().setDismissedPermissionSessionIds(std::move(ids));
}

void AppStateStatusDriver::bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                                        const HookEvent& event, const std::vector<std::string>& questionTexts,
                                        bool isSecret, const std::optional<std::string>& nativeDiscriminator) {
    const PromptDraftKey key{sessionKey, std::string(rawValue(kind)),
                             nativeDiscriminator.value_or(
                                 PromptDraftKey::discriminatorFor(event.toolUseId, questionTexts))};
    // A secret answer is never kept as a draft.
    if (isSecret) {
        // Drops what an earlier ask stored under the same key, and returns before the prompt is
        // bound to it.
        store().promptDraftStore.discard(key);
        return;
    }
    store().promptDraftStore.bind(promptId, key);
}

void AppStateStatusDriver::driverQuestionDismissed(bool dismissed, const std::string& promptId) {
    std::set<std::string> ids = store().dismissedQuestionPromptIdsValue;
    if (dismissed) {
        ids.insert(promptId);
        store().surfaceRules().forgetDeferredQuestion(promptId);
    } else {
        ids.erase(promptId);
    }
    store().setDismissedQuestionPromptIds(std::move(ids));
}

void AppStateStatusDriver::driverSessionLeavingSurface(const std::string& sessionId) {
    StoreCore::ObservationBatch batch(store());
    // A session that is not the one on the card leaves the island and the completion deadline
    // untouched.
    if (!store().surfaceValue.isCard() || store().surfaceValue.sessionId() != sessionId) return;
    store().completions().queue().stopDeadline();
    // Read before showNextPending, which may replace the surface and with it the kind.
    const bool wasCompletion = store().surfaceValue.kind() == IslandSurface::Kind::completionCard;
    const bool shown = store().pendingAsks().showNextPending(store().hostProbes().terminalFrontmostProbe);
    // The next completion gets its turn only when a completion card left and no pending ask took
    // its place.
    if (wasCompletion && !shown) store().completions().showNextCompletionOrCollapse();
}

void AppStateStatusDriver::driverLog(const std::string& text, StatusDriverLogCategory category) {
    switch (category) {
    case StatusDriverLogCategory::permissionDeny: permissionDenyLog().info(text); return;
    // The log kit writes one subsystem; card actions share the store's category.
    case StatusDriverLogCategory::appState:
    case StatusDriverLogCategory::cardActions: driverAppStateLog().info(text); return;
    }
}

} // namespace torvel
