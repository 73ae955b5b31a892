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

Decision decide(const std::vector<std::string>& paths, TimePoint now, std::optional<TimePoint> lastScan,
                std::optional<TimePoint> lastUsageRefresh) {
    const bool usageChanged = std::any_of(paths.begin(), paths.end(), isUsagePath);
    const bool agentsChanged = paths.empty() || !std::all_of(paths.begin(), paths.end(), isUsagePath);
    Decision decision;
    decision.refreshUsage = usageChanged && longerAgoThan(lastUsageRefresh, now, usageRefreshIntervalSeconds);
    decision.requestScan = agentsChanged && longerAgoThan(lastScan, now, scanIntervalSeconds);
    if (agentsChanged && !decision.requestScan) decision.trailingScanAt = addingSeconds(*lastScan, scanIntervalSeconds);
    return decision;
}

} // namespace torvel::DiscoveryEventPolicy
