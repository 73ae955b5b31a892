#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>

// When the daily ping is due.
namespace torvel::UsagePingSchedule {

inline constexpr double interval = 86'400;

// Due without a stored last ping, or once the stored time (seconds since 1970) is a day or more
// away in either direction: a clock set back must not silence the ping for good.
inline bool isDue(TimePoint now, std::optional<double> lastPing) {
    if (!lastPing) return true;
    const double apart = secondsSince1970(now) - *lastPing;
    return apart >= interval || -apart >= interval;
}

} // namespace torvel::UsagePingSchedule
