#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// What one read of the desktop app's store found, for the log.
struct ClaudechatReadSummary {
    enum class Store {
        decoded,      // copied and read to the end (also for a signed-out cache)
        absent,       // not copied: there is no store, or the copy failed
        undecodable,  // copied, but the cache did not decode, or there was nothing to read
    };
    enum class Shape {
        old,                // conversation tree queries only
        new_,               // hub transcript queries
        unknown,
        conversationStore,  // the conversation store held records
    };

    Store store = Store::absent;
    Shape shape = Shape::unknown;
    std::int64_t queries = 0;
    std::int64_t treeTranscripts = 0;
    std::int64_t hubTranscripts = 0;
    std::int64_t hubRejected = 0;
    std::int64_t storeTranscripts = 0;
    std::int64_t storeMeta = 0;
    std::int64_t storeTrees = 0;
    std::int64_t storeAged = 0;
    std::int64_t storeSkipped = 0;
    std::int64_t listRows = 0;
    std::int64_t rowOnly = 0;
    std::int64_t qualifying = 0;
    std::int64_t fresh = 0;
    std::int64_t running = 0;
    std::int64_t archivedSkipped = 0;
    std::int64_t windowMinutes = 0;
    bool signedOut = false;

    // The one log line of the read; the same summary always gives the same text.
    std::string logLine() const;

    bool operator==(const ClaudechatReadSummary&) const = default;
};

std::string_view rawValue(ClaudechatReadSummary::Store store);
std::string_view rawValue(ClaudechatReadSummary::Shape shape);
template <>
std::optional<ClaudechatReadSummary::Store> fromRaw<ClaudechatReadSummary::Store>(std::string_view raw);
template <>
std::optional<ClaudechatReadSummary::Shape> fromRaw<ClaudechatReadSummary::Shape>(std::string_view raw);

} // namespace torvel
