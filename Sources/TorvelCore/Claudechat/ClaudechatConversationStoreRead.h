#pragma once

#include "TorvelCore/Claudechat/V8Value.h"

#include <cstdint>
#include <vector>

namespace torvel {

// What one read of the desktop app's conversation store kept and dropped. Every tree record ends
// in exactly one of `records`, `aged` and `skipped`.
struct ClaudechatConversationStoreRead {
    std::vector<V8Value> records;  // the accepted tree records' whole objects, in snapshot order
    std::int64_t metaCount = 0;
    std::int64_t treeCount = 0;
    std::int64_t aged = 0;     // older than the cutoff, or kept in a blob file that is not recent
    std::int64_t skipped = 0;  // any other reason

    bool operator==(const ClaudechatConversationStoreRead&) const = default;
};

} // namespace torvel
