#pragma once

#include <cstdint>

// The seeded timing many creatures share: when eyes blink and which typing strokes strike a key.
// Pure; the same time and seed always give the same result.
namespace torvel::MascotMotion {

// Eye openness from 0 (shut) to 1 (open). One blink of 0.14 s in every 4 s window, starting
// between 0.6 s and 3.0 s in; in about one window in five a second one follows 0.22 s later.
double blink(double t, std::uint64_t seed);

struct TypingStroke {
    bool active = false;
    // Whole cadences since time 0.
    std::int64_t slot = 0;

    bool operator==(const TypingStroke&) const = default;
};

// About 82 % of strokes strike a key; the rest are pauses.
TypingStroke typingStroke(double t, double cadence, std::uint64_t seed);

} // namespace torvel::MascotMotion
