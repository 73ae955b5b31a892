#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Support/SQLiteReadOnly.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// OpenCode's own store of its conversations: an SQLite database of messages and their parts.
namespace torvel::OpenCodeStore {

inline constexpr std::size_t recentMessageCount = 10;

using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;

// The session's model and its last ten chat messages, oldest first, each message shown by its
// most recently created text part. The connection is the caller's; any failure is the empty answer.
Conversation readRecentFromOpenCodeSession(const SQLiteReadOnly& db, const std::string& sessionId);

} // namespace torvel::OpenCodeStore
