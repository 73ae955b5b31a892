#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>
#include <string_view>

namespace torvel {

// The process's anonymous usage statistics, as far as the store marks them.
struct UsageStatistics {
    // This build may send the usage ping at all.
    std::function<bool()> buildAllowsSending;
    // The user allows the ping.
    std::function<bool()> isEnabled;
    std::function<bool()> countsInitialized;
    // The defaults the statistics keep their marks in ("usageSessionSeen").
    std::function<std::shared_ptr<UserDefaults>()> defaults;

    static constexpr std::string_view sessionSeenKey = "usageSessionSeen";

    // Until the ping exists the build sends nothing, so no mark is kept for it.
    static UsageStatistics standIn();
};

} // namespace torvel
