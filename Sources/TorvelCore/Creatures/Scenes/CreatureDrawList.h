#pragma once

#include "TorvelCore/Creatures/CreatureRGB.h"
#include "TorvelCore/Creatures/CreatureRect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace torvel {

// One antialiased fill of a creature picture, in points from the canvas's top-left corner.
struct CreatureDrawItem {
    enum class Shape : std::uint8_t { rect, quad };
    // Where it goes: straight onto the canvas; into the figure's layer; or into that layer so
    // that it paints only where the figure already is (source atop).
    enum class Layer : std::uint8_t { canvas, figure, atop };

    struct Point {
        double x = 0;
        double y = 0;

        bool operator==(const Point&) const = default;
    };

    Shape shape = Shape::rect;
    Layer layer = Layer::canvas;
    CreatureRect rect;
    // For a quad: the corners in order.
    std::array<Point, 4> corners{};
    CreatureRGB colour;
    double opacity = 1;

    bool operator==(const CreatureDrawItem&) const = default;
};

// A whole picture: replayed in order, each item over the ones before it. Items of the figure's
// layer form one group that is composited onto the canvas where the first of them stands.
using CreatureDrawList = std::vector<CreatureDrawItem>;

} // namespace torvel
