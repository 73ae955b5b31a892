#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

// What one batch of changed folders asks of discovery: a usage refresh when a usage cache folder
// changed, a scan when an agent's folder did. Each action is granted at most once per interval.
namespace torvel::DiscoveryEventPolicy {

inline constexpr double scanDebounce = 3;
inline constexpr double usageRefreshDebounce = 1;

struct Decision {
    bool refreshUsage = false;
    bool requestScan = false;
    // An agent folder changed too soon after the last scan: the scan that change asks for is
    // owed at this time, so the last change of a burst is never lost.
    std::optional<TimePoint> trailingScanAt;

    bool isEmpty() const { return !refreshUsage && !requestScan; }
    bool operator==(const Decision&) const = default;
};

// The bridge's usage cache and herdr's usage bar folders.
bool isUsagePath(const std::string& path);

// An empty list (the watcher lost track of what changed) counts as a change of agent folders.
Decision decide(const std::vector<std::string>& paths, TimePoint now, std::optional<TimePoint> lastScanAt,
                std::optional<TimePoint> lastUsageRefreshAt);

} // namespace torvel::DiscoveryEventPolicy
