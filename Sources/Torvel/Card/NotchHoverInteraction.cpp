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
    if (!number || !std::isfinite(*number)) return defaultDelay;
    if (*number <= 0) return 0;
    return std::min(*number, 1.0);
}

} // namespace

double hoverOpenDelay(const std::optional<UserDefaults::Value>& stored) { return delay(stored); }
double hoverCollapseDelay(const std::optional<UserDefaults::Value>& stored) { return delay(stored); }

} // namespace torvel::NotchHoverInteraction
