#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What one Gemini chat file tells: the chat's session id, the model and the last few messages.
struct GeminiTranscript {
    std::string sessionId;
    std::optional<std::string> model;
    std::vector<ChatMessage> messages;
};

} // namespace torvel
