/*
 * Filters a card's messages into turns, keeping their order, with the same noise test behind both
 * functions so that they agree on whether there is anything to show.
 */
#include "TorvelCore/List/Conversation/ConversationTurns.h"

#include "TorvelCore/Transcripts/TranscriptNoise.h"

#include <algorithm>

namespace torvel::ConversationTurns {

std::vector<Turn> turns(const std::vector<ChatMessage>& messages) {
    std::vector<Turn> result;
    for (const ChatMessage& message : messages) {
        if (!TranscriptNoise::isMechanical(message.text)) result.push_back({message.text, message.isUser, false});
    }
    // Checked after filtering, so noise behind a reply does not cost it the mark. When a prompt
    // comes last, no turn gets it.
    if (!result.empty() && !result.back().isUser) result.back().tail = true;
    return result;
}

bool hasConversation(const std::vector<ChatMessage>& messages) {
    return std::any_of(messages.begin(), messages.end(),
                       [](const ChatMessage& message) { return !TranscriptNoise::isMechanical(message.text); });
}

} // namespace torvel::ConversationTurns
