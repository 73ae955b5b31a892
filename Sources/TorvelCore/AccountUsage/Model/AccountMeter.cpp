/*
 * Judges a meter's freshness; without a fetch time it is never recent.
 */
#include "TorvelCore/AccountUsage/Model/AccountMeter.h"

namespace torvel {

bool AccountMeter::isRecent(TimePoint now) const {
    return fetchedAt && secondsBetween(*fetchedAt, now) <= AccountUsageConstants::firstPickRecency;
}

} // namespace torvel
