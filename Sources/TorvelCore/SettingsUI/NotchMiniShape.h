#pragma once

#include <string>

namespace torvel {

// One element of a behaviour tile's frame, in the tile's points from its top-left corner.
struct NotchMiniShape {
    enum class Kind {
        cover,        // the whole tile dimmed by a full-screen app
        island,       // a rounded rectangle
        eye,          // a square
        contentLine,  // a bar on the open island
        light,        // a circle in the bounds
        ring,         // a circle outline of 1 point in the bounds
        pointer,      // the arrow whose tip is at (x, y)
        glyph,        // `text` centred at (x, y)
    };
    enum class Ink { coverGrey, islandGrey, orange, white, green };

    Kind kind = Kind::island;
    Ink ink = Ink::white;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    double opacity = 1;
    std::string text;
    double fontSize = 0;
    bool bold = false;

    bool operator==(const NotchMiniShape&) const = default;
};

} // namespace torvel
