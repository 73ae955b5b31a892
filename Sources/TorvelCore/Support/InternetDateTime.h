#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string_view>

namespace torvel::InternetDateTime {

// "2025-01-31T09:05:00Z" or "2025-01-31T10:05:00+01:00"; with `fractionalSeconds` the seconds must
// carry a fraction ("09:05:00.123Z"), without it they must not, as other programs' stamps come in
// one form or the other. Anything else gives nothing.
std::optional<TimePoint> parse(std::string_view text, bool fractionalSeconds);

} // namespace torvel::InternetDateTime
