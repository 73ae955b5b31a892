/*
 * Searches a transcript from its newest message back; both entry points share one search and
 * differ only in the side they prefer.
 */
#include "TorvelCore/Card/CardRecall.h"

#include "TorvelCore/Transcripts/TranscriptNoise.h"

namespace torvel::CardRecall {

namespace {

std::optional<ChatMessage> latestReal(const std::vector<ChatMessage>& messages, bool fromUser) {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->isUser == fromUser && !TranscriptNoise::isMechanical(it->text)) return *it;
    }
    // Reached only when the wanted side has no real message, so a hit here comes from the other
    // side.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (!TranscriptNoise::isMechanical(it->text)) return *it;
    }
    return std::nullopt;
}

} // namespace

std::optional<ChatMessage> recalledReply(const std::vector<ChatMessage>& messages) {
    return latestReal(messages, false);
}

std::optional<ChatMessage> recalledPrompt(const std::vector<ChatMessage>& messages) {
    return latestReal(messages, true);
}

} // namespace torvel::CardRecall
