#pragma once

#include "TorvelCore/Claudechat/MessageRole.h"
#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One desktop chat as read from the desktop app's store.
struct DecodedConversation {
    std::string id;     // the conversation uuid
    std::string title;  // as found, not cleaned; may be empty
    TimePoint lastActivityAt;
    MessageRole lastMessageRole = MessageRole::other;
    bool lastMessageComplete = true;
    bool endsWithQuestion = false;  // the last assistant message ends with "?"
    bool isRunning = false;         // the chat list reports it running
    std::vector<std::string> linkedSessionIds;
    std::optional<TimePoint> transcriptActivityAt;  // the time of the last message itself
    std::optional<PromptKind> awaitingInput;        // what the chat list says it waits for
    std::optional<TimePoint> settledAt;

    bool operator==(const DecodedConversation&) const = default;
};

} // namespace torvel
