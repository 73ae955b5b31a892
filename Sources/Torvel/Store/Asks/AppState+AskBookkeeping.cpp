#include "Torvel/Store/AppState.h"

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

void AppState::abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                               const std::string& reason) {
    if (question.resolution.isHook() && question.isFromPermission) {
        driverAppStateLog().info("⚠️ permission deny reason=drainQuestions(" + reason + ") session=" + sessionId +
                                 " tool=AskUserQuestion");
    }
    // The hook slot takes the deny body for a permission-form ask and "{}" otherwise.
    question.abandon([this](const std::string& promptId) {
        if (codexCLIQuestionsController) codexCLIQuestionsController->abandon(promptId);
    });
}

void AppState::driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) {
    ObservationBatch batch(*this);
    if (kind == PromptKind::permission) {
        const bool open = surfaceValue.kind() != IslandSurface::Kind::sessionList &&
                          shouldAutoOpenPendingSurface(sessionId, terminalFrontmostProbe);
        if (mayOpenSurface(surfaceValue)) {
            setActiveSessionId(sessionId);
            if (open) setSurface(IslandSurface::approvalCard(sessionId));
        }
    } else {
        const std::optional<std::string> lastPromptId =
            questionStore.empty() ? std::nullopt : std::optional<std::string>(questionStore.back().promptId);
        const bool gate = shouldAutoOpenQuestionSurface(event.sessionId.value_or("default"));
        const bool show = questionMayOpen(lastPromptId, gate);
        if (mayOpenSurface(surfaceValue)) {
            setActiveSessionId(sessionId);
            if (show) openPromptSurface(IslandSurface::questionCard(sessionId));
        }
    }
    soundPlayer.handleEvent("PermissionRequest");
}

void AppState::driverPermissionHeadLeft() {
    ObservationBatch batch(*this);
    if (!permissionStore.empty()) {
        showNextPending(terminalFrontmostProbe);
    } else if (surfaceValue.kind() == IslandSurface::Kind::approvalCard) {
        setSurface(IslandSurface::collapsed());
    }
}

void AppState::driverPermissionsDrained(const std::string& forSession) {
    if (!dismissedPermissionSessionIdsValue.contains(forSession)) return;
    std::set<std::string> ids = dismissedPermissionSessionIdsValue;
    ids.erase(forSession);
    setDismissedPermissionSessionIds(std::move(ids));
}

void AppState::driverLog(const std::string& text, StatusDriverLogCategory category) {
    switch (category) {
    case StatusDriverLogCategory::permissionDeny: permissionDenyLog().info(text); return;
    // The log kit writes one subsystem; card actions share the store's category.
    case StatusDriverLogCategory::appState:
    case StatusDriverLogCategory::cardActions: driverAppStateLog().info(text); return;
    }
}

} // namespace torvel
