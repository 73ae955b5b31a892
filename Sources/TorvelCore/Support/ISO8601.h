#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::ISO8601 {

// "2025-01-31T09:05:00Z": UTC, whole seconds (a fraction is dropped, rounding down).
std::string format(TimePoint t);

// Reads exactly the form `format` writes; anything else gives nothing.
std::optional<TimePoint> parse(std::string_view text);

} // namespace torvel::ISO8601
