/*
 * Converts between stored numbers and clock ticks. Both directions share one helper each, given
 * the number of ticks in a second or a millisecond, so the two units follow the same range and
 * rounding rules.
 */
#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"

#include <cmath>
#include <type_traits>

namespace torvel::UsageNumbers {

namespace {

using Ticks = TimePoint::duration;
// Taking `den` alone as the ticks per second is right only while the numerator is 1.
static_assert(TimePoint::period::num == 1, "the clock counts fractions of a second");
constexpr std::int64_t ticksPerSecond = TimePoint::period::den;

// Whole units, then the fraction: exact for whole numbers, which is what the files hold.
std::optional<TimePoint> instant(double count, std::int64_t ticksPerUnit) {
    if (!std::isfinite(count)) return std::nullopt;
    // Keep clear of the 64-bit tick limit.
    const double limit = 9.2e18 / static_cast<double>(ticksPerUnit);
    // The multiplication below would overflow past this point; 9.2e18 sits just under 2^63, about
    // 9.223e18.
    if (std::fabs(count) >= limit) return std::nullopt;
    const double whole = std::trunc(count);
    // The fraction carries the sign of the count: -1.5 gives a whole of -1 and a fraction of minus
    // half a unit, which add up correctly.
    const auto fraction = static_cast<std::int64_t>(std::llround((count - whole) * static_cast<double>(ticksPerUnit)));
    return TimePoint(Ticks(static_cast<std::int64_t>(whole) * ticksPerUnit + fraction));
}

std::int64_t roundedCount(TimePoint instant, std::int64_t ticksPerUnit) {
    const std::int64_t ticks = instant.time_since_epoch().count();
    std::int64_t units = ticks / ticksPerUnit;
    // The remainder takes the sign of `ticks`, hence the two mirrored checks: with 1000 ticks per
    // unit, -1500 gives -1 and rest -500, then -2.
    const std::int64_t rest = ticks % ticksPerUnit;
    if (rest * 2 >= ticksPerUnit) ++units;
    if (rest * 2 <= -ticksPerUnit) --units;
    return units;
}

} // namespace

std::optional<std::int64_t> rounded(double value) {
    const double nearest = std::round(value);  // halves away from zero
    constexpr double twoToThe63 = 9223372036854775808.0;
    // Checked before the cast, which is undefined for a double outside the integer's range.
    if (!(nearest > -twoToThe63 && nearest < twoToThe63)) return std::nullopt;
    return static_cast<std::int64_t>(nearest);
}

std::optional<TimePoint> instantFromSeconds(double seconds) { return instant(seconds, ticksPerSecond); }

std::optional<TimePoint> instantFromMilliseconds(double milliseconds) { return instant(milliseconds, ticksPerSecond / 1000); }

std::int64_t roundedSeconds(TimePoint instant) { return roundedCount(instant, ticksPerSecond); }

std::int64_t roundedMilliseconds(TimePoint instant) { return roundedCount(instant, ticksPerSecond / 1000); }

} // namespace torvel::UsageNumbers
