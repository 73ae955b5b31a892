#pragma once

#include "TorvelCore/Claudechat/ClaudechatReadSummary.h"
#include "TorvelCore/Claudechat/DecodedConversation.h"
#include "TorvelCore/Claudechat/ReactQueryCacheReading.h"
#include "TorvelCore/Status/PromptKind.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What one read of the desktop app's store returns. An absent list or map differs from an empty
// one: absent means none was made.
struct ClaudechatReadReport {
    // The conversations active within the read window, latest activity first; absent when chats
    // were not asked for, the store is missing or undecodable, or the cache is signed out.
    std::optional<std::vector<DecodedConversation>> conversations;
    // Absent when chats were not asked for.
    std::optional<ClaudechatReadSummary> summary;
    ReactQueryCacheReading cacheReading;
    // The conversations the chat list says wait for the user, and for what; absent when the chat
    // list was not read.
    std::optional<std::map<std::string, PromptKind>> askingConversations;

    bool cacheIsSignedOut() const { return cacheReading.is<ReactQueryCacheReading::SignedOut>(); }

    bool operator==(const ClaudechatReadReport&) const = default;
};

} // namespace torvel
