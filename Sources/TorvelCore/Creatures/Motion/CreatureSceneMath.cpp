/*
 * Evaluates the breath, hop and typing curves as functions of time or phase. The hop curve is a
 * key table read through lerp, while the typing curve draws its pauses from seededUnit, so equal
 * inputs give equal motion.
 */
#include "TorvelCore/Creatures/Motion/CreatureSceneMath.h"

#include "TorvelCore/Creatures/Motion/SeededUnit.h"

#include <array>
#include <cmath>
#include <numbers>

namespace torvel::CreatureSceneMath {

namespace {

constexpr std::array<Key, 18> hops{{
    {0, 0},      {0.03, 0},   {0.1, -1},    {0.15, 1.5}, {0.175, -8}, {0.2, -8},
    {0.25, 1.5}, {0.275, -6}, {0.3, -6},    {0.35, 1},   {0.375, -4}, {0.4, -4},
    {0.45, 0.8}, {0.475, -2}, {0.5, -2},    {0.55, 0.3}, {0.62, 0},   {1, 0},
}};

} // namespace

double atEaseBreathScale(double t) {
    const double cycles = t / 4.5;
    const double f = cycles - std::trunc(cycles);
    double a = 0;
    if (f < 0.35) {
        a = 0.5 - 0.5 * std::cos(std::numbers::pi * f / 0.35);
    } else if (f < 0.8) {
        a = 0.5 + 0.5 * std::cos(std::numbers::pi * (f - 0.35) / 0.45);
    } else {
        return 1;
    }
    return 1 + 0.02 * std::max(a, 0.0);
}

double lerp(std::span<const Key> keys, double x) {
    if (keys.empty()) return 0;
    if (x <= keys.front().first) return keys.front().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or past x closes the segment: phase 0.1625 lies halfway between 1.5 and
        // -8 and gives -3.25.
        if (keys[i].first >= x) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            if (b.first == a.first) return b.second;
            return a.second + (b.second - a.second) * (x - a.first) / (b.first - a.first);
        }
    }
    return keys.back().second;
}

std::span<const Key> hopKeys() { return hops; }

double jumpY(double pct) { return lerp(hops, pct); }

double workBounce(double t, const CreatureRhythm& rhythm) {
    const double c = rhythm.workPauseCycle;
    const std::int64_t n = windowIndex(t / c);
    double w = 0;
    if (seededUnit(rhythm.quirkSeed, 0x9d2c, n) > 0.3) {
        // The pause starts at 20 to 75 % of the cycle, so its 1.2 s fit before the next window if
        // the cycle is at least 4.8 s.
        const double start = static_cast<double>(n) * c + (0.2 + 0.55 * seededUnit(rhythm.quirkSeed, 0, n)) * c;
        const double u = t - start;
        if (u >= 0 && u < 1.2) w = std::sin(std::numbers::pi * u / 1.2);
    }
    // The weight w fades between both waves; halfway through a pause it is 1 and only the sway of
    // 0.3 remains.
    return std::sin(2 * std::numbers::pi * t / 0.4) * (1 - w) + 0.3 * std::sin(2 * std::numbers::pi * t / 2.9) * w;
}

} // namespace torvel::CreatureSceneMath
