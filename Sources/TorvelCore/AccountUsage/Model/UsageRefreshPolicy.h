#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string_view>

// Where the usage caches live, which the folder watcher tells apart from the agents' folders, and
// when the limits are read again.
namespace torvel::UsageRefreshPolicy {

// Limits are read at most this often while the usage view is expanded.
inline constexpr double limitsInterval = 30;
// The status-line bridge's cache, relative to the home folder.
inline constexpr std::string_view bridgeCacheDirectory = ".torvel/usage";
// herdr's usage cache, inside a Claude configuration folder.
inline constexpr std::string_view herdrCacheDirectory = "herdr-usagebar";

// The path lies in one of the two caches: it holds "/.torvel/usage" or "/herdr-usagebar" anywhere.
bool isUsageEventPath(std::string_view path);

// Only while expanded: never read yet, `interval` elapsed, or the clock went back.
bool limitsRefreshDue(bool expanded, std::optional<TimePoint> lastLimitsAt, TimePoint now, double interval);

} // namespace torvel::UsageRefreshPolicy
