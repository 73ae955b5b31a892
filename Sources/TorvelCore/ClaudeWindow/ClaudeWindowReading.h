#pragma once

#include <optional>
#include <string>

namespace torvel {

// What one Claude window shows: the chat of its page, whether an answer is being written, and
// whether a permission card waits while it runs.
struct ClaudeWindowReading {
    // The chat's uuid in lower case, from the page's address; none when the page shows no chat.
    std::optional<std::string> conversationId;
    bool streaming = false;
    bool awaitingPermission = false;

    bool operator==(const ClaudeWindowReading&) const = default;
};

} // namespace torvel
