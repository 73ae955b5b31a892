#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <vector>

namespace torvel {

// The 16 × 16 pixel-art folder a Cowork card's folder door shows: the rectangles a view fills,
// in order, scaled to a square of `size` points.
struct CoworkPixelFolder {
    struct Fill {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        ThemeColor colour;

        bool operator==(const Fill&) const = default;
    };

    double size = 16;

    // Points per art pixel.
    double pixelSize() const { return size / 16; }
    // The fills in drawing order, in points from the square's top-left corner.
    std::vector<Fill> fills() const;
};

} // namespace torvel
