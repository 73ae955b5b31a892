/*
 * Passes the blind notice's state, refresh and dismissal through to the Claude app component,
 * which holds both flags; nothing is cached here.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

bool AppState::claudeBlindNoticeShown() const { return claudeApp().claudeBlindNoticeShown(); }

bool AppState::claudeBlindNoticeDismissed() const { return claudeApp().claudeBlindNoticeDismissed(); }

void AppState::refreshClaudeBlindNotice(bool claudeRunning, bool chatsOn, bool coworkOn) {
    claudeApp().refreshClaudeBlindNotice(claudeRunning, chatsOn, coworkOn);
}

void AppState::dismissClaudeBlindNotice() { claudeApp().dismissClaudeBlindNotice(); }

} // namespace torvel
