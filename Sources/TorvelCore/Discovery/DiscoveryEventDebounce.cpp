#include "TorvelCore/Discovery/DiscoveryEventDebounce.h"

namespace torvel {

DiscoveryEventPolicy::Decision DiscoveryEventDebounce::decide(const std::vector<std::string>& paths, TimePoint now) {
    const std::lock_guard<std::mutex> guard(lock);
    const DiscoveryEventPolicy::Decision decision = DiscoveryEventPolicy::decide(paths, now, lastScanAt, lastUsageRefreshAt);
    if (decision.requestScan) lastScanAt = now;
    if (decision.refreshUsage) lastUsageRefreshAt = now;
    return decision;
}

void DiscoveryEventDebounce::stampTrailingScan(TimePoint now) {
    const std::lock_guard<std::mutex> guard(lock);
    lastScanAt = now;
}

} // namespace torvel
