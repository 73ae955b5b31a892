#pragma once

namespace torvel {

// An axis-aligned rectangle in art or world units; y grows downwards.
struct CreatureRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }

    bool operator==(const CreatureRect&) const = default;
};

} // namespace torvel
