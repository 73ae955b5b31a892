#pragma once

#include "TorvelCore/Claudechat/DecodedConversation.h"

#include <cstdint>
#include <vector>

namespace torvel {

// One walk of the saved query cache and the conversation store records.
struct ReactQueryScan {
    // Transcript-backed conversations first, then those known from a chat list row alone.
    std::vector<DecodedConversation> conversations;
    std::int64_t queries = 0;
    std::int64_t treeTranscripts = 0;
    std::int64_t hubTranscripts = 0;
    std::int64_t hubRejected = 0;
    std::int64_t storeTranscripts = 0;
    std::int64_t storeRejected = 0;
    std::int64_t listRows = 0;  // distinct conversations among the chat list rows
    bool chatListRead = false;  // some chat list query had a "pages" list
    std::int64_t rowOnly = 0;
    std::int64_t archivedSkipped = 0;

    bool operator==(const ReactQueryScan&) const = default;
};

} // namespace torvel
