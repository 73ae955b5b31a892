#pragma once

#include "TorvelCore/Session/ChatMessage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The conversation preview of a Codex rollout: one turn may be written as an event, a response
// item and a completed item, and the harness injects context the user never typed; both are
// folded away here.
namespace torvel::CodexRolloutConversation {

inline constexpr std::size_t tailWindowBytes = 262'144;
inline constexpr std::size_t recentMessageCount = 10;

using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;

// The model (the turn's beats the session's) and the last ten messages, oldest first.
Conversation fromRolloutText(std::string_view text);
// The same for the rollout's last 256 KiB; nothing for a file that cannot be read.
Conversation readRecentFromCodexTranscript(const std::string& path);

} // namespace torvel::CodexRolloutConversation
