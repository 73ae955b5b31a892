#pragma once

#include "TorvelCore/Discovery/DiscoveryEventPolicy.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The folder watcher's memory of its last granted scan and usage refresh. It outlives watcher
// restarts, so a restart does not grant a scan the previous watcher just had.
class DiscoveryEventDebounce {
public:
    // Granted actions stamp their time; a batch that is not granted is dropped.
    DiscoveryEventPolicy::Decision decide(const std::vector<std::string>& paths, TimePoint now);
    // The owed scan of a held-back batch ran.
    void stampTrailingScan(TimePoint now);

private:
    std::mutex lock;
    std::optional<TimePoint> lastScanAt;
    std::optional<TimePoint> lastUsageRefreshAt;
};

} // namespace torvel
