#pragma once

namespace torvel {

// An opaque sRGB colour, each component from 0 to 1; the view applies its own opacity.
struct CreatureRGB {
    double r = 0;
    double g = 0;
    double b = 0;

    bool operator==(const CreatureRGB&) const = default;
};

} // namespace torvel
