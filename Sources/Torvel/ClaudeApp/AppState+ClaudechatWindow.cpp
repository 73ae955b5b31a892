/*
 * Connects the store to the Claude window observer: reconciling, reading facts, applying reports
 * and shutting down all go to the Claude app component.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::reconcileClaudeWindowObserver(TimePoint now) { claudeApp().reconcileClaudeWindowObserver(now); }

void AppState::applyClaudeWindowReport(const ClaudeWindowReport& report, TimePoint now) {
    // Opened before the report is applied, so all its card changes fall within one batch.
    ObservationBatch batch(*this);
    claudeApp().applyClaudeWindowReport(report, now);
}

ClaudeWindowAppFacts AppState::claudeWindowAppFacts(TimePoint now) const { return claudeApp().claudeWindowAppFacts(now); }

std::optional<std::string> AppState::claudechatPermissionAnswerHintKey(const std::string& sessionId) const {
    return claudeApp().claudechatPermissionAnswerHintKey(sessionId);
}

void AppState::shutdownClaudeWindowObserver() { claudeApp().shutdownClaudeWindowObserver(); }

} // namespace torvel
