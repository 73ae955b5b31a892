#pragma once

#include <set>
#include <string>

namespace torvel {

// What the store knows when the window observer asks: whether desktop chats are followed, whether
// a chat card is recent enough to watch, and which chats answer now (lower-cased ids).
struct ClaudeWindowAppFacts {
    bool sourceEnabled = false;
    bool hasFreshChatCard = false;
    std::set<std::string> answeringChats;

    bool operator==(const ClaudeWindowAppFacts&) const = default;
};

} // namespace torvel
