#pragma once

#include "TorvelCore/Claudechat/ClaudechatConversationStoreRead.h"
#include "TorvelCore/Claudechat/IndexedDBSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

// The desktop app's "claude-conversation-store" database: its recent "trees" records, checked
// against their "meta" records, with the values the browser moved out to blob files.
namespace torvel::ClaudechatConversationStore {

inline constexpr std::string_view databaseName = "claude-conversation-store";

// The conversation products this reader takes.
const std::set<std::string, std::less<>>& chatProducts();

// `blobDir` is the private copy of the database's blob folder (none when there is none); records
// last changed before `cutoff` are dropped as aged.
ClaudechatConversationStoreRead read(const IndexedDBSnapshot& snapshot, std::uint64_t database,
                                     const std::optional<std::string>& blobDir, TimePoint cutoff);

} // namespace torvel::ClaudechatConversationStore
