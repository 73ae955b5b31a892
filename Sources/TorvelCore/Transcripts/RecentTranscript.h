#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What a reader of an agent's transcript finds at its end: the model it names, if any, and the
// last few messages of the conversation, oldest first.
struct RecentTranscript {
    std::optional<std::string> model;
    std::vector<ChatMessage> messages;
};

} // namespace torvel
