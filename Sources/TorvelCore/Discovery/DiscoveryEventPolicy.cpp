#include "TorvelCore/Discovery/DiscoveryEventPolicy.h"

#include "TorvelCore/AccountUsage/Model/UsageRefreshPolicy.h"

#include <algorithm>

namespace torvel::DiscoveryEventPolicy {

namespace {

bool longerAgoThan(std::optional<TimePoint> last, TimePoint now, double seconds) {
    return !last || secondsBetween(*last, now) > seconds;
}

} // namespace

bool isUsagePath(const std::string& path) { return UsageRefreshPolicy::isUsageEventPath(path); }

Decision decide(const std::vector<std::string>& paths, TimePoint now, std::optional<TimePoint> lastScanAt,
                std::optional<TimePoint> lastUsageRefreshAt) {
    const bool usageChanged = std::any_of(paths.begin(), paths.end(), isUsagePath);
    const bool agentsChanged = paths.empty() || !std::all_of(paths.begin(), paths.end(), isUsagePath);
    Decision decision;
    decision.refreshUsage = usageChanged && longerAgoThan(lastUsageRefreshAt, now, usageRefreshDebounce);
    decision.requestScan = agentsChanged && longerAgoThan(lastScanAt, now, scanDebounce);
    if (agentsChanged && !decision.requestScan) decision.trailingScanAt = addingSeconds(*lastScanAt, scanDebounce);
    return decision;
}

} // namespace torvel::DiscoveryEventPolicy
