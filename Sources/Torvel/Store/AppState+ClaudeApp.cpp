#include "Torvel/Store/AppState.h"

#include "Torvel/ClaudeApp/AppSignals.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"

namespace torvel {

void AppState::noteAppTurnEnded(const std::string& sessionId, AgentActivity before) {
    claudeApp().noteAppTurnEnded(sessionId, before);
}

bool AppState::appTurnEndEarnsCompletion(AgentActivity before, const SessionSnapshot& after) {
    return AppSignals::appTurnEndEarnsCompletion(before, after);
}

void AppState::startHostAppTerminationWatch() { claudeApp().startHostAppTerminationWatch(); }

void AppState::handleHostAppTerminated(const std::string& bundleId) {
    ObservationBatch batch(*this);
    claudeApp().handleHostAppTerminated(bundleId);
}

bool AppState::claudeBlindNoticeShown() const { return claudeApp().claudeBlindNoticeShown(); }

bool AppState::claudeBlindNoticeDismissed() const { return claudeApp().claudeBlindNoticeDismissed(); }

void AppState::refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn) {
    claudeApp().refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
}

void AppState::dismissClaudeBlindNotice() { claudeApp().dismissClaudeBlindNotice(); }

void AppState::integrateClaudechatPresence() {
    ObservationBatch batch(*this);
    claudeApp().storeReads().integrateClaudechatPresence();
}

bool AppState::claudeStoreSignedOut() const { return claudeApp().storeReads().claudeStoreSignedOut; }

const std::map<std::string, PromptKind>& AppState::claudechatKnownNotShown() const {
    return claudeApp().claudechat().claudechatKnownNotShown;
}

void AppState::noteClaudechatConversationRemoved(const std::string& sessionId) {
    claudeApp().claudechat().noteClaudechatConversationRemoved(sessionId);
}

void AppState::reconcileClaudeWindowObserver(TimePoint now) { claudeApp().reconcileClaudeWindowObserver(now); }

void AppState::applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now) {
    ObservationBatch batch(*this);
    claudeApp().applyClaudeWindowReport(report, now);
}

ClaudeWindowAppFacts AppState::claudeWindowAppFacts(TimePoint now) const { return claudeApp().claudeWindowAppFacts(now); }

std::optional<std::string> AppState::claudechatPermissionAnswerHintKey(const std::string& sessionId) const {
    return claudeApp().claudechatPermissionAnswerHintKey(sessionId);
}

void AppState::shutdownClaudeWindowObserver() { claudeApp().shutdownClaudeWindowObserver(); }

int AppState::integrateCoworkAuditSessions(bool vmOpen) {
    ObservationBatch batch(*this);
    return claudeApp().cowork().integrateCoworkAuditSessions(vmOpen);
}

void AppState::integrateCoworkCloudTasks(TimePoint now) {
    ObservationBatch batch(*this);
    claudeApp().cowork().integrateCoworkCloudTasks(now);
}

} // namespace torvel
