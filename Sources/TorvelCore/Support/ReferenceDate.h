#pragma once

#include "TorvelCore/Support/Time.h"

namespace torvel {

// Dates kept in the user defaults' records count seconds from 1 January 2001 UTC, the reference
// date those records have always used.
inline constexpr double referenceDateSecondsSince1970 = 978'307'200;

inline double secondsSinceReferenceDate(TimePoint t) { return secondsSince1970(t) - referenceDateSecondsSince1970; }

inline TimePoint timePointFromSecondsSinceReferenceDate(double seconds) {
    return timePointFromSecondsSince1970(seconds + referenceDateSecondsSince1970);
}

} // namespace torvel
