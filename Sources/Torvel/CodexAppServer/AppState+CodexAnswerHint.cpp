#include "Torvel/Store/AppState.h"

namespace torvel {

bool AppState::codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const {
    return codexAppServer.codexWaitIsAnsweredInChatGPT(sessionId);
}

} // namespace torvel
