#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::ISO8601 {

// "2025-01-31T09:05:00Z": UTC, whole seconds (a fraction is dropped, rounding down).
std::string format(TimePoint t);

// "2025-01-31T09:05:00.123Z": the same with the milliseconds (rounding down), for records whose
// order within a second matters.
std::string formatWithMilliseconds(TimePoint t);

// Reads exactly the form `format` writes; anything else gives nothing. A date the time type cannot
// hold (before 1677-09-21T00:12:43Z or after 2262-04-11T23:47:16Z) reads as its earliest or
// latest instant, so a record that holds one still loads.
std::optional<TimePoint> parse(std::string_view text);

// The same form read as whole seconds since 1970, for every year the form can write.
std::optional<std::int64_t> parseSecondsSince1970(std::string_view text);

} // namespace torvel::ISO8601
