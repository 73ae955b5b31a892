#pragma once

#include <cstdint>

namespace torvel {

// The seeded value in [0, 1), in steps of one millionth, behind every seeded creature motion:
// SplitMix64's output function over index + 0x9E3779B97F4A7C15 + (seed xor salt) × 0xBF58476D1CE4E5B9,
// all modulo 2^64. The index is a window number, floor(t / window length).
double seededUnit(std::uint64_t seed, std::uint64_t salt, std::int64_t index);

// floor(value) as a window number; a value that is not finite or does not fit gives 0, so an
// impossible time never stops the program.
std::int64_t windowIndex(double value);

} // namespace torvel
