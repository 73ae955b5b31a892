#pragma once

#include "TorvelCore/Support/Time.h"

#include <string>

namespace torvel {

// A short label of the time from `since` to `now`: "<1m", "12m", "2.5h", "2h", "14h", "99h+".
// A `since` in the future counts as no time at all.
std::string elapsedLabel(TimePoint since, TimePoint now);

} // namespace torvel
