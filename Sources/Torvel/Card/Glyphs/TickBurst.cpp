/*
 * Computes where the sparks stand at one moment v of the burst, with no state between calls, so
 * the caller drives the animation by passing v.
 */
#include "Torvel/Card/Glyphs/TickBurst.h"

#include "TorvelCore/Theme/TorvelTheme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvel::TickBurst {

std::array<Spark, sparkCount> sparks(double v, bool isJustDone) {
    const ThemeColor state = isJustDone ? TorvelTheme::justDone : TorvelTheme::done;
    // Fast at first, then slowing: v = 0.5 already gives about 13.7 of the 20 points. The floor at
    // 0 avoids NaN, which pow gives for a negative base with this exponent.
    const double reach = 20 * std::pow(std::max(v, 0.0), 0.55);
    std::array<Spark, sparkCount> out;
    for (int i = 0; i < sparkCount; ++i) {
        // Starts straight up and goes clockwise in steps of 40 degrees, as y points down.
        const double angle = i * 2 * std::numbers::pi / sparkCount - std::numbers::pi / 2;
        const bool even = i % 2 == 0;
        out[static_cast<std::size_t>(i)] = Spark{std::cos(angle) * reach, std::sin(angle) * reach, even ? 3.0 : 2.0,
                                                 std::max(0.0, 1 - v), even ? state : TorvelTheme::celebrate};
    }
    return out;
}

} // namespace torvel::TickBurst
