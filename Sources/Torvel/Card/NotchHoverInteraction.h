#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <optional>

// The island's hover timing, read from whatever the user defaults hold under its keys.
namespace torvel::NotchHoverInteraction {

inline constexpr double defaultDelay = 0.2;

// A stored number or Boolean counts, clamped to 0…1 seconds; text, other kinds and non-finite
// numbers read as the default, whatever conversions the store itself would allow.
double hoverOpenDelay(const std::optional<UserDefaults::Value>& stored);
double hoverCollapseDelay(const std::optional<UserDefaults::Value>& stored);

} // namespace torvel::NotchHoverInteraction
