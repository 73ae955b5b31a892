/*
 * Words time spans in one unit chosen by size, cutting the number down rather than rounding it.
 */
#include "TorvelCore/AccountUsage/Model/AccountUsageParser.h"

#include <algorithm>
#include <cmath>

namespace torvel {

std::string AccountUsageParser::ageString(TimePoint fetchedAt, TimePoint now, const PanelStrings& strings) {
    double age = secondsBetween(fetchedAt, now);
    // A fetch time ahead of `now` would otherwise give negative minutes.
    if (!(age > 0)) age = 0;
    if (age < 3600) return strings.meterAgeMinutes(static_cast<std::int64_t>(age / 60));
    if (age < 172800) return strings.meterAgeHours(static_cast<std::int64_t>(age / 3600));
    return strings.meterAgeDays(static_cast<std::int64_t>(std::min(age / 86400, 999999.0)));
}

std::string AccountUsageParser::resetShorthand(TimePoint resetsAt, TimePoint now) {
    const double left = secondsBetween(now, resetsAt);
    if (!(left >= 3600)) return "<1h";
    if (left < 86400) return std::to_string(static_cast<std::int64_t>(left / 3600)) + "h";
    // 90000 seconds left gives "1d"; the cap applies before the cast.
    return std::to_string(static_cast<std::int64_t>(std::min(left / 86400, 999.0))) + "d";
}

} // namespace torvel
