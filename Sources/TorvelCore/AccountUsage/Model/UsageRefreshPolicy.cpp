/*
 * Decides from its arguments alone whether a path points into a usage cache and whether the limits
 * are due for another read.
 */
#include "TorvelCore/AccountUsage/Model/UsageRefreshPolicy.h"

namespace torvel::UsageRefreshPolicy {

namespace {

// `folder` right after a "/", anywhere in the path.
bool holdsFolder(std::string_view path, std::string_view folder) {
    // The search goes on after a miss, since an earlier match may lack the slash, as in
    // "/old-herdr-usagebar/herdr-usagebar".
    for (std::size_t at = path.find(folder); at != std::string_view::npos; at = path.find(folder, at + 1)) {
        if (at > 0 && path[at - 1] == '/') return true;
    }
    return false;
}

} // namespace

bool isUsageEventPath(std::string_view path) {
    return holdsFolder(path, bridgeCacheDirectory) || holdsFolder(path, herdrCacheDirectory);
}

bool limitsRefreshDue(bool expanded, std::optional<TimePoint> lastLimitsAt, TimePoint now, double interval) {
    if (!expanded) return false;
    if (!lastLimitsAt) return true;
    const double elapsed = secondsBetween(*lastLimitsAt, now);
    // Without the negative case, a clock set back would block reads until it caught up.
    return elapsed >= interval || elapsed < 0;
}

} // namespace torvel::UsageRefreshPolicy
