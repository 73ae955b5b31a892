/*
 * Gives the store access to the chat presence read and its results, with the presence changes made
 * inside one observation batch.
 */
#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::integrateClaudechatPresence() {
    ObservationBatch batch(*this);
    claudeApp().storeReads().integrateClaudechatPresence();
}

bool AppState::claudeStoreSignedOut() const { return claudeApp().storeReads().claudeStoreSignedOut; }

const std::map<std::string, PromptKind>& AppState::claudechatKnownNotShown() const {
    return claudeApp().claudechat().claudechatKnownNotShown;
}

} // namespace torvel
