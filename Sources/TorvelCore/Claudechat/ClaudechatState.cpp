#include "TorvelCore/Claudechat/ClaudechatState.h"

#include "TorvelCore/Cowork/CoworkAuditState.h"

namespace torvel::ClaudechatState {

ClaudechatDerivedState derive(const DecodedConversation& conversation) {
    const auto activity = [&] {
        if (conversation.awaitingInput) return ClaudechatActivity::needsYou(*conversation.awaitingInput);
        if (conversation.isRunning) return ClaudechatActivity::working();
        if (conversation.lastMessageRole != MessageRole::assistant) return ClaudechatActivity::idle();
        if (!conversation.lastMessageComplete) return ClaudechatActivity::working();
        return ClaudechatActivity::yourTurn(conversation.endsWithQuestion);
    };
    return ClaudechatDerivedState{activity(), conversation.title};
}

std::optional<std::string> sanitizedTitle(std::string_view title) {
    return CoworkAuditState::sanitizedQuestionHeader(title);
}

} // namespace torvel::ClaudechatState
