/*
 * Default reports for a reader that gives only `readRecent`: both overloads mark the cache as
 * unreadable, and the second, when told to leave chats out, never calls `readRecent`.
 */
#include "TorvelCore/Claudechat/ClaudechatStoreReader.h"

namespace torvel {

ClaudechatReadReport ClaudechatStoreReader::readRecentReport(TimePoint now, double window) const {
    return ClaudechatReadReport{readRecent(now, window), std::nullopt, ReactQueryCacheReading::unreadable(),
                                std::nullopt};
}

ClaudechatReadReport ClaudechatStoreReader::readRecentReport(TimePoint now, double window, bool includeChats) const {
    if (includeChats) return readRecentReport(now, window);
    return ClaudechatReadReport{std::nullopt, std::nullopt, ReactQueryCacheReading::unreadable(), std::nullopt};
}

} // namespace torvel
