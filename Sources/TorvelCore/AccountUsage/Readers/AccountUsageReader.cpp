/*
 * Rates how near an account is to a limit by the fuller of its windows still running: 45 % of the
 * five hours and 80 % of the week give 0.8.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <algorithm>

namespace torvel {

namespace {

double load(const std::optional<RateWindow>& window, TimePoint now) {
    if (!window || window->resetsAt <= now) return 0;
    return static_cast<double>(std::clamp<std::int64_t>(window->usedPercentage, 0, 100)) / 100.0;
}

} // namespace

double AccountUsageReader::pressure(const AccountMeter& meter, TimePoint now) {
    if (!meter.windows) return 0;
    return std::max(load(meter.windows->fiveHour, now), load(meter.windows->sevenDay, now));
}

} // namespace torvel
