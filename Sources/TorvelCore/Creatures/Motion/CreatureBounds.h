/*
 * Holds a box whose default is empty, with infinities the wrong way round, so that a union can
 * start from it and gather boxes one by one.
 */
#pragma once

#include <limits>

namespace torvel {

// An axis-aligned box in world space; empty while minX > maxX or minY > maxY.
struct CreatureBounds {
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    static CreatureBounds empty() { return CreatureBounds{}; }
    bool isEmpty() const { return minX > maxX || minY > maxY; }
    CreatureBounds united(const CreatureBounds& other) const {
        // A box can be empty on one axis alone, such as x from 5 to 3 with a real y range; plain
        // minima and maxima would let that y range leak into the result.
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        return CreatureBounds{minX < other.minX ? minX : other.minX, maxX > other.maxX ? maxX : other.maxX,
                              minY < other.minY ? minY : other.minY, maxY > other.maxY ? maxY : other.maxY};
    }

    bool operator==(const CreatureBounds&) const = default;
};

} // namespace torvel
