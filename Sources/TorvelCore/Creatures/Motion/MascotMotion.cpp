/*
 * Derives blinks and typing strokes from the time window and a seed alone, with no stored state,
 * so frames can be asked for in any order.
 */
#include "TorvelCore/Creatures/Motion/MascotMotion.h"

#include "TorvelCore/Creatures/Motion/SeededUnit.h"

#include <algorithm>

namespace torvel::MascotMotion {

namespace {

// Closes over the first 40 % of 0.14 s, opens over the rest; 1 outside the blink.
double lid(double x) {
    if (x < 0 || x >= 0.14) return 1;
    const double p = x / 0.14;
    return p < 0.4 ? 1 - p / 0.4 : (p - 0.4) / 0.6;
}

} // namespace

double blink(double t, std::uint64_t seed) {
    const std::int64_t cycle = windowIndex(t * 0.25);
    const double start = 4 * (0.15 + 0.6 * seededUnit(seed, 0, cycle));
    const double local = t - 4 * static_cast<double>(cycle) - start;
    double openness = lid(local);
    // The second blink starts after the first has ended, as 0.22 exceeds 0.14, and ends by 3.36 s,
    // inside the same 4 s window.
    if (seededUnit(seed, 0xB11, cycle) < 0.18) openness = std::min(openness, lid(local - 0.22));
    return openness;
}

TypingStroke typingStroke(double t, double cadence, std::uint64_t seed) {
    const std::int64_t slot = windowIndex(t / cadence);
    return TypingStroke{seededUnit(seed, 0, slot) > 0.18, slot};
}

} // namespace torvel::MascotMotion
