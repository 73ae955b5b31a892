#pragma once

#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"

#include <array>
#include <cstdint>
#include <vector>

namespace torvel {

// One fill of a creature picture on whole device pixels, its colour and opacity to eight bits.
struct CreaturePixelFill {
    CreatureDrawItem::Shape shape = CreatureDrawItem::Shape::rect;
    CreatureDrawItem::Layer layer = CreatureDrawItem::Layer::canvas;
    // Device pixels from the canvas's top-left corner; a quad's corners in sixteenths of a pixel.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::array<int, 8> corners{};
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    bool operator==(const CreaturePixelFill&) const = default;
};

// A creature picture as a pixel-art canvas fills it: two ticks that give equal pictures look the
// same, so the second draws nothing, and every seat showing it shares one texture.
struct CreaturePixelPicture {
    // The canvas, in device pixels.
    int width = 0;
    int height = 0;
    std::vector<CreaturePixelFill> fills;

    bool operator==(const CreaturePixelPicture&) const = default;
};

} // namespace torvel
