/*
 * Turns a seed, a salt and a window number into a repeatable fraction, so motions can look random
 * without keeping state.
 */
#include "TorvelCore/Creatures/Motion/SeededUnit.h"

#include <cmath>

namespace torvel {

double seededUnit(std::uint64_t seed, std::uint64_t salt, std::int64_t index) {
    // Unsigned arithmetic wraps, so negative window numbers are valid too. Different salts give
    // one window separate draws.
    std::uint64_t z = (seed ^ salt) * 0xBF58476D1CE4E5B9ULL + 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(index);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    return static_cast<double>(z % 1'000'000ULL) / 1'000'000.0;
}

std::int64_t windowIndex(double value) {
    const double whole = std::floor(value);
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(whole) || whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) return 0;
    return static_cast<std::int64_t>(whole);
}

} // namespace torvel
