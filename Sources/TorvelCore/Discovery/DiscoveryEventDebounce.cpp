#include "TorvelCore/Discovery/DiscoveryEventDebounce.h"

namespace torvel {

DiscoveryEventPolicy::Decision DiscoveryEventDebounce::decide(const std::vector<std::string>& paths, TimePoint now) {
    const std::lock_guard<std::mutex> guard(lock);
    const DiscoveryEventPolicy::Decision decision = DiscoveryEventPolicy::decide(paths, now, lastScan, lastUsageRefresh);
    if (decision.requestScan) lastScan = now;
    if (decision.refreshUsage) lastUsageRefresh = now;
    return decision;
}

void DiscoveryEventDebounce::stampTrailingScan(TimePoint now) {
    const std::lock_guard<std::mutex> guard(lock);
    lastScan = now;
}

} // namespace torvel
