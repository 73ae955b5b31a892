/*
 * Converts between clock instants and counts of seconds or milliseconds, and rounds doubles to
 * 64-bit integers. The public conversions only choose the nanoseconds per unit; instant and
 * roundedCount do the work. A double that is not finite or lies out of range gives none.
 */
#include "TorvelCore/AccountUsage/UsageNumbers.h"

#include <cmath>
#include <type_traits>

namespace torvel::UsageNumbers {

namespace {

using Nanoseconds = std::chrono::nanoseconds;
// Both helpers treat raw clock ticks as nanoseconds, so another tick length would scale every
// result wrongly without an error.
static_assert(std::is_same_v<TimePoint::duration, Nanoseconds>, "the clock counts nanoseconds");

// Whole units, then the fraction: exact for whole numbers, which is what the files hold.
std::optional<TimePoint> instant(double count, std::int64_t nanosecondsPerUnit) {
    if (!std::isfinite(count)) return std::nullopt;
    // Keep clear of the 64-bit nanosecond limit (about 292 years either side of 1970).
    const double limit = 9.2e18 / static_cast<double>(nanosecondsPerUnit);
    if (std::fabs(count) >= limit) return std::nullopt;
    const double whole = std::trunc(count);
    // Truncation gives the fraction the sign of the count, so the parts add up on both sides of
    // 1970: -1.5 seconds is -1 second and -500,000,000 nanoseconds.
    const auto fraction = static_cast<std::int64_t>(std::llround((count - whole) * static_cast<double>(nanosecondsPerUnit)));
    return TimePoint(Nanoseconds(static_cast<std::int64_t>(whole) * nanosecondsPerUnit + fraction));
}

std::int64_t roundedCount(TimePoint instant, std::int64_t nanosecondsPerUnit) {
    const std::int64_t nanoseconds = instant.time_since_epoch().count();
    std::int64_t units = nanoseconds / nanosecondsPerUnit;
    const std::int64_t rest = nanoseconds % nanosecondsPerUnit;
    // Division truncates toward zero and the rest keeps the instant's sign, so halves move away
    // from zero: 1.5 seconds gives 2 and -1.5 gives -2.
    if (rest * 2 >= nanosecondsPerUnit) ++units;
    if (rest * 2 <= -nanosecondsPerUnit) --units;
    return units;
}

} // namespace

std::optional<std::int64_t> rounded(double value) {
    const double nearest = std::round(value);  // halves away from zero
    constexpr double twoToThe63 = 9223372036854775808.0;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(nearest > -twoToThe63 && nearest < twoToThe63)) return std::nullopt;
    return static_cast<std::int64_t>(nearest);
}

std::optional<TimePoint> instantFromSeconds(double seconds) { return instant(seconds, 1'000'000'000); }

std::optional<TimePoint> instantFromMilliseconds(double milliseconds) { return instant(milliseconds, 1'000'000); }

std::int64_t roundedSeconds(TimePoint instant) { return roundedCount(instant, 1'000'000'000); }

std::int64_t roundedMilliseconds(TimePoint instant) { return roundedCount(instant, 1'000'000); }

} // namespace torvel::UsageNumbers
