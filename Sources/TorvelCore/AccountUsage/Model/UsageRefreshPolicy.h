#pragma once

#include <string_view>

// Where the usage caches live, which the folder watcher tells apart from the agents' folders.
namespace torvel::UsageRefreshPolicy {

// The status-line bridge's cache, relative to the home folder.
inline constexpr std::string_view bridgeCacheDirectory = ".torvel/usage";
// herdr's usage cache, inside a Claude configuration folder.
inline constexpr std::string_view herdrCacheDirectory = "herdr-usagebar";

} // namespace torvel::UsageRefreshPolicy
