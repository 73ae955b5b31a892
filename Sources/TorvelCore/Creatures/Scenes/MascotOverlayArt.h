#pragma once

#include "TorvelCore/Creatures/CreatureRGB.h"
#include "TorvelCore/Creatures/MascotOverlay.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

// The glyphs and celebration sparks drawn over a mascot, in the top-left corner of its square on a
// grid of one sixteenth of its side.
namespace torvel::MascotOverlayArt {

struct GlyphPixel {
    int column = 0;
    int row = 0;

    bool operator==(const GlyphPixel&) const = default;
};

enum class SparkShape : std::uint8_t { dot, star };

struct Spark {
    // Grid units.
    double x = 0;
    double y = 0;
    double opacity = 1;
    SparkShape shape = SparkShape::dot;

    bool operator==(const Spark&) const = default;
};

struct Point {
    double x = 0;
    double y = 0;
};

CreatureRGB alertC();
CreatureRGB celebrateC();

// Five rows of five: "#" lit. None for the overlays that draw no glyph.
std::span<const std::string_view> glyphRows(MascotOverlay overlay);
// Lit cells row by row, left to right.
std::vector<GlyphPixel> pixels(std::span<const std::string_view> rows);
std::span<const Point> sparkAnchors();
// One star at the first anchor with reduced motion; else one dot per anchor pulsing once every
// 1.6 s between 0.12 and 1, a third of a cycle apart.
std::vector<Spark> sparks(double t, bool reduceMotion, std::span<const Point> anchors);

// A glyph on its dark backdrop for a canvas `width` wide, in `colour`.
CreatureDrawList glyph(MascotOverlay overlay, double width, const CreatureRGB& colour);
CreatureDrawList sparkCanvas(double t, bool reduceMotion, double width);

} // namespace torvel::MascotOverlayArt
