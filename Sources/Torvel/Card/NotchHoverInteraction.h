#pragma once

#include "TorvelCore/Settings/UserDefaults.h"
#include "TorvelCore/Support/Time.h"

#include <optional>

// The island's hover timing, read from whatever the user defaults hold under its keys.
namespace torvel::NotchHoverInteraction {

inline constexpr double defaultDelay = 0.2;

// A stored number or Boolean counts, clamped to 0…1 seconds; text, other kinds and non-finite
// numbers read as the default, whatever conversions the store itself would allow.
double hoverOpenDelay(const std::optional<UserDefaults::Value>& stored);
double hoverCollapseDelay(const std::optional<UserDefaults::Value>& stored);

// The delays under "hoverOpenDelay" and "hoverCollapseDelay", read at every call so a change
// counts from the next arming. A collapse never fires sooner than 0.1 s after the exit.
double openDelay(const UserDefaults& defaults);
double collapseDelay(const UserDefaults& defaults);
// How long the island takes to lift while an open is pending.
double prehoverDuration(const UserDefaults& defaults);
// What is left of the open delay of a stay that began at `stayBeganAt`; never negative.
double expandWait(const UserDefaults& defaults, TimePoint stayBeganAt, TimePoint now);

} // namespace torvel::NotchHoverInteraction
