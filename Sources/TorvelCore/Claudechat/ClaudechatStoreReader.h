#pragma once

#include "TorvelCore/Claudechat/ClaudechatReadReport.h"
#include "TorvelCore/Claudechat/DecodedConversation.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <vector>

namespace torvel {

// How the app reads the desktop app's store, so that another reader can stand in. A reader need
// only give `readRecent`: the reports then carry its conversations and nothing of the cache.
class ClaudechatStoreReader {
public:
    virtual ~ClaudechatStoreReader() = default;

    // `window` is in seconds.
    virtual std::optional<std::vector<DecodedConversation>> readRecent(TimePoint now, double window) const = 0;
    virtual ClaudechatReadReport readRecentReport(TimePoint now, double window) const;
    virtual ClaudechatReadReport readRecentReport(TimePoint now, double window, bool includeChats) const;
};

} // namespace torvel
