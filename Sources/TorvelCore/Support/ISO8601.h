#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::ISO8601 {

// The first and last instants four year digits can write, in seconds since 1970. A stored date
// outside them is written as the nearer one, so every file keeps the one form.
inline constexpr std::int64_t firstWritableSecond = -62'167'219'200;  // 0000-01-01T00:00:00Z
inline constexpr std::int64_t lastWritableSecond = 253'402'300'799;   // 9999-12-31T23:59:59Z

// "2025-01-31T09:05:00Z": UTC, whole seconds (a fraction is dropped, rounding down).
std::string format(TimePoint t);

// "2025-01-31T09:05:00.123Z": the same with the milliseconds (rounding down), for records whose
// order within a second matters.
std::string formatWithMilliseconds(TimePoint t);

// Reads exactly the form `format` writes; anything else gives nothing. The time type holds every
// date the form can write, so each reads as its own whole second.
std::optional<TimePoint> parse(std::string_view text);

// The same form read as whole seconds since 1970, for every year the form can write.
std::optional<std::int64_t> parseSecondsSince1970(std::string_view text);

} // namespace torvel::ISO8601
