/*
 * Turns stored preferences into hover timings in seconds. Both settings pass through one function
 * that cleans the value, and the lift time and remaining wait are then derived from the open
 * delay.
 */
#include "Torvel/Card/NotchHoverInteraction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace torvel::NotchHoverInteraction {

namespace {

double delay(const std::optional<UserDefaults::Value>& stored) {
    if (!stored) return defaultDelay;
    std::optional<double> number;
    if (const bool* flag = stored->as<bool>()) number = *flag ? 1.0 : 0.0;
    if (const std::int64_t* integer = stored->as<std::int64_t>()) number = static_cast<double>(*integer);
    if (const double* real = stored->as<double>()) number = *real;
    // Checked before the clamp, so an infinite value gives the default and not 1.
    if (!number || !std::isfinite(*number)) return defaultDelay;
    if (*number <= 0) return 0;
    return std::min(*number, 1.0);
}

} // namespace

double hoverOpenDelay(const std::optional<UserDefaults::Value>& stored) { return delay(stored); }
double hoverCollapseDelay(const std::optional<UserDefaults::Value>& stored) { return delay(stored); }

double openDelay(const UserDefaults& defaults) { return hoverOpenDelay(defaults.objectForKey("hoverOpenDelay")); }

double collapseDelay(const UserDefaults& defaults) {
    return std::max(hoverCollapseDelay(defaults.objectForKey("hoverCollapseDelay")), 0.1);
}

double prehoverDuration(const UserDefaults& defaults) {
    const double open = openDelay(defaults);
    // The lift takes 60% of the wait, 0.12 s for the default 0.2 s, and stops growing at 0.21 s
    // once the delay reaches 0.35 s. With no delay it is the full 0.21 s.
    return open > 0 ? std::min(0.6 * open, 0.21) : 0.21;
}

double expandWait(const UserDefaults& defaults, TimePoint stayBeganAt, TimePoint now) {
    // With a delay of 0.2 s and a stay that began 0.15 s ago, 0.05 s is left.
    return std::max(0.0, openDelay(defaults) - secondsBetween(stayBeganAt, now));
}

} // namespace torvel::NotchHoverInteraction
