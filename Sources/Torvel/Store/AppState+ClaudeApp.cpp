/*
 * Forwards the store's calls about the Claude app to the object behind claudeApp() and its parts
 * for store reads, chats and cowork; one rule goes to AppSignals instead. Methods that open an
 * ObservationBatch do so before forwarding, and it stays alive until the forwarded call has
 * returned. The others go straight through and rely on whatever batch their caller holds.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/ClaudeApp/AppSignals.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"

namespace torvel {

void StoreCore::noteAppTurnEnded(const std::string& sessionId, AgentActivity before) {
    claudeApp().noteAppTurnEnded(sessionId, before);
}

bool StoreCore::appTurnEndEarnsCompletion(AgentActivity before, const SessionSnapshot& after) {
    return AppSignals::appTurnEndEarnsCompletion(before, after);
}

void StoreCore::startHostAppTerminationWatch() { claudeApp().startHostAppTerminationWatch(); }

void StoreCore::handleHostAppTerminated(const std::string& bundleId) {
    ObservationBatch batch(*this);
    claudeApp().handleHostAppTerminated(bundleId);
}

bool StoreCore::claudeBlindNoticeShown() const { return claudeApp().claudeBlindNoticeShown(); }

bool StoreCore::claudeBlindNoticeDismissed() const { return claudeApp().claudeBlindNoticeDismissed(); }

void StoreCore::refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn) {
    claudeApp().refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
}

void StoreCore::integrateClaudechatPresence() {
    ObservationBatch batch(*this);
    claudeApp().storeReads().integrateClaudechatPresence();
}

bool StoreCore::claudeStoreSignedOut() const { return claudeApp().storeReads().claudeStoreSignedOut; }

// Hands out a reference to the live map, not a copy, so a caller sees later changes through it and
// must copy what it wants to keep.
const std::map<std::string, PromptKind>& StoreCore::claudechatKnownNotShown() const {
    return claudeApp().claudechat().claudechatKnownNotShown;
}

// Opens no batch of its own: removeArchivedSession reaches it through a callback while its own
// batch is open.
void StoreCore::noteClaudechatConversationRemoved(const std::string& sessionId) {
    claudeApp().claudechat().noteClaudechatConversationRemoved(sessionId);
}

void StoreCore::reconcileClaudeWindowObserver(TimePoint now) { claudeApp().reconcileClaudeWindowObserver(now); }

void StoreCore::applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now) {
    ObservationBatch batch(*this);
    claudeApp().applyClaudeWindowReport(report, now);
}

ClaudeWindowAppFacts StoreCore::claudeWindowAppFacts(TimePoint now) const { return claudeApp().claudeWindowAppFacts(now); }

std::optional<std::string> StoreCore::claudechatPermissionAnswerHintKey(const std::string& sessionId) const {
    return claudeApp().claudechatPermissionAnswerHintKey(sessionId);
}

void StoreCore::shutdownClaudeWindowObserver() { claudeApp().shutdownClaudeWindowObserver(); }

int StoreCore::integrateCoworkAuditSessions(bool vmOpen) {
    ObservationBatch batch(*this);
    // The result is computed while the batch is still open; the batch ends afterwards, on return.
    return claudeApp().cowork().integrateCoworkAuditSessions(vmOpen);
}

void StoreCore::integrateCoworkCloudTasks(TimePoint now) {
    ObservationBatch batch(*this);
    claudeApp().cowork().integrateCoworkCloudTasks(now);
}

} // namespace torvel
