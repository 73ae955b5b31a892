#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>

namespace torvel {

// One usage window of an account.
struct RateWindow {
    // As the source gave it, rounded; never clamped, so values below 0 or above 100 pass through.
    std::int64_t usedPercentage = 0;
    TimePoint resetsAt{};
    // 300 for the five-hour window and 10080 for the weekly one where the source states no length.
    std::int64_t windowMinutes = 0;

    bool operator==(const RateWindow&) const = default;
};

} // namespace torvel
