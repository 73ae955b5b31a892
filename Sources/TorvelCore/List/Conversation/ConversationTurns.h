#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <string>
#include <vector>

// The turns a conversation well shows for a card's recent messages, oldest first.
namespace torvel::ConversationTurns {

struct Turn {
    std::string text;
    bool isUser = false;
    // The latest reply shows its last lines; every other turn its first.
    bool tail = false;
    bool operator==(const Turn&) const = default;
};

// Mechanical messages (tool noise, interruptions, injected context) are left out.
std::vector<Turn> turns(const std::vector<ChatMessage>& messages);

// Whether a card has a conversation to show at all.
bool hasConversation(const std::vector<ChatMessage>& messages);

} // namespace torvel::ConversationTurns
