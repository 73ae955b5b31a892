#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <cstddef>
#include <vector>

namespace torvel {

// A transcript's recent rows, followed by what the card already shows past the newest of them: a
// hook can bring a reply before the agent has written it out, and a read of the file made in
// between must not take it back. The card's messages are matched to the rows by the newest row
// (and the one before it, where both have one); a card whose messages never reach the rows adds
// nothing.
inline std::vector<ChatMessage> withMessagesAheadOfTranscript(std::vector<ChatMessage> rows,
                                                              const std::vector<ChatMessage>& card,
                                                              std::size_t window) {
    if (rows.empty()) return rows;
    const auto same = [](const ChatMessage& one, const ChatMessage& other) {
        return one.isUser == other.isUser && one.text == other.text;
    };
    for (std::size_t at = card.size(); at-- > 0;) {
        if (!same(card[at], rows.back())) continue;
        if (rows.size() >= 2 && at >= 1 && !same(card[at - 1], rows[rows.size() - 2])) continue;
        rows.insert(rows.end(), card.begin() + static_cast<std::ptrdiff_t>(at + 1), card.end());
        break;
    }
    if (rows.size() > window) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(window));
    return rows;
}

} // namespace torvel
