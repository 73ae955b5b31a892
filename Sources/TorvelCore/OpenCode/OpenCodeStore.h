#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Support/SQLiteReadOnly.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// OpenCode's own store of its conversations: an SQLite database of messages and their parts.
namespace torvel::OpenCodeStore {

// A session's card is named as OpenCode's plugin names it: this prefix, then OpenCode's id.
inline constexpr std::string_view cardIdPrefix = "opencode-";

inline constexpr std::size_t recentMessageCount = 10;
inline constexpr int sessionsSearched = 20;
// A session last updated this long before its process started cannot be that process's.
inline constexpr std::int64_t startSlackMilliseconds = 10'000;

using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;

// The session's model and its last ten chat messages, oldest first, each message shown by its
// most recently created text part. The connection is the caller's; any failure is the empty answer.
Conversation readRecentFromOpenCodeSession(const SQLiteReadOnly& db, const std::string& sessionId);

// The card's name of OpenCode's session, and OpenCode's id of a card's session (a card that an
// older release of the app found is named by OpenCode's id alone).
std::string cardId(const std::string& sessionId);
std::string sessionIdOfCard(const std::string& cardId);

// The model of a card's own session, when the database at `databasePath` holds the session (its
// messages' model, if they name one yet); none when it does not, and then only the folder's newest
// session, below, can tell.
std::optional<std::optional<std::string>> readModelOfCardSession(const std::string& cardId, const std::string& databasePath);

// The model of the newest unarchived session of the working folder (its own folder, or one that a
// message of it ran in) that the process may own, read from the database at `databasePath`.
std::optional<std::string> readModelFromOpenCodeStore(const std::optional<std::string>& cwd,
                                                      const std::string& databasePath,
                                                      std::optional<TimePoint> processStart);

} // namespace torvel::OpenCodeStore
