#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <vector>

namespace torvel {

// The newest message of one side of a conversation kept oldest first; none when that side is silent.
inline const ChatMessage* newestChatMessage(const std::vector<ChatMessage>& messages, bool isUser) {
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        if (message->isUser == isUser) return &*message;
    }
    return nullptr;
}

} // namespace torvel
