#include "TorvelCore/List/Conversation/ConversationTurns.h"

#include "TorvelCore/List/Conversation/ConversationText.h"
#include "TorvelCore/Transcripts/TranscriptNoise.h"

#include <algorithm>

namespace torvel::ConversationTurns {

std::vector<Turn> turns(const std::vector<ChatMessage>& messages) {
    std::vector<Turn> result;
    for (const ChatMessage& message : messages) {
        if (TranscriptNoise::isMechanical(message.text)) continue;
        result.push_back({message.isUser ? ConversationText::userTurn(message.text) : ConversationText::agentTurn(message.text),
                          message.isUser, false});
    }
    if (!result.empty() && !result.back().isUser) result.back().tail = true;
    return result;
}

bool hasConversation(const std::vector<ChatMessage>& messages) {
    return std::any_of(messages.begin(), messages.end(),
                       [](const ChatMessage& message) { return !TranscriptNoise::isMechanical(message.text); });
}

} // namespace torvel::ConversationTurns
