/*
 * Passes a removed conversation's session id on to the chat cards.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::noteClaudechatConversationRemoved(const std::string& sessionId) {
    claudeApp().claudechat().noteClaudechatConversationRemoved(sessionId);
}

} // namespace torvel
