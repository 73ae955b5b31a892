#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

// The number rules the usage files share. Every conversion into a time checks the range first:
// a stored number far outside the clock's span must drop the value, not wrap it.
namespace torvel::UsageNumbers {

// The nearest integer, halves away from zero, when it lies strictly between -2^63 and 2^63
// (NaN never does).
std::optional<std::int64_t> rounded(double value);

// The instant that many seconds (milliseconds) after 1970-01-01 00:00 UTC; fractions are kept.
// None when the value is not finite or the instant lies beyond what `TimePoint` holds.
std::optional<TimePoint> instantFromSeconds(double seconds);
std::optional<TimePoint> instantFromMilliseconds(double milliseconds);

// Whole seconds (milliseconds) since 1970, rounded halves away from zero.
std::int64_t roundedSeconds(TimePoint instant);
std::int64_t roundedMilliseconds(TimePoint instant);

} // namespace torvel::UsageNumbers
