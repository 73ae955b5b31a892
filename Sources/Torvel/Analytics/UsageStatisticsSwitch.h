#pragma once

#include "Torvel/Analytics/UsageStatistics.h"

#include <string_view>

// The user's usage-statistics switch, kept in the statistics' defaults; views bound to the key
// hear every change.
namespace torvel::UsageStatisticsSwitch {

inline constexpr std::string_view key = "shareUsageStatistics";

inline bool isOn(const UsageStatistics& statistics) {
    return statistics.defaults && statistics.defaults() && statistics.defaults()->boolForKey(key);
}

inline void set(const UsageStatistics& statistics, bool on) {
    if (statistics.defaults && statistics.defaults()) statistics.defaults()->set(on, key);
}

} // namespace torvel::UsageStatisticsSwitch
