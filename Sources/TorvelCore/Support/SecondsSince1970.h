#pragma once

#include "TorvelCore/Support/Time.h"

#include <cmath>
#include <optional>

namespace torvel {

// The instant `seconds` after 1970 from a number another program stored: one beyond what the
// time type holds saturates at its earliest or latest instant; NaN is no instant.
inline std::optional<TimePoint> saturatingTimePointFromSeconds(double seconds) {
    if (std::isnan(seconds)) return std::nullopt;
    constexpr double microsecondsPerSecond = 1e6;
    const double count = seconds * microsecondsPerSecond;
    // 2^63 is the first double past the count's range.
    if (count >= 0x1p63) return TimePoint::max();
    if (count < -0x1p63) return TimePoint::min();
    return TimePoint(TimePoint::duration(static_cast<TimePoint::rep>(count)));
}

} // namespace torvel
