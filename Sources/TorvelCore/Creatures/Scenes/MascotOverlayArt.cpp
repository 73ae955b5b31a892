/*
 * Builds the small square-cell pictures laid over a mascot: a status glyph on a backdrop, and
 * celebration sparks. Glyphs are text rows whose lit characters become grid cells and then
 * squares; sparks are first computed in grid units with an opacity for the time, then scaled. Both
 * take one unit as a sixteenth of the given width, so they grow with the mascot.
 */
#include "TorvelCore/Creatures/Scenes/MascotOverlayArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace torvel::MascotOverlayArt {

namespace {

constexpr std::array<std::string_view, 5> exclamation{"..#..", "..#..", "..#..", ".....", "..#.."};
constexpr std::array<std::string_view, 5> cross{"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
constexpr std::array<std::string_view, 5> questionMark{".###.", "#...#", "..##.", ".....", "..#.."};
constexpr std::array<std::string_view, 5> check{"....#", "....#", "#..#.", ".#.#.", "..#.."};
// Order matters: the first anchor carries the star under reduced motion, and each later one pulses
// a further third of a cycle on.
constexpr std::array<Point, 3> anchors{{{2, 2.5}, {5, 1}, {0.5, 5.5}}};

CreatureDrawItem square(double x, double y, double side, const CreatureRGB& colour, double opacity) {
    CreatureDrawItem item;
    item.rect = CreatureRect{x, y, side, side};
    item.colour = colour;
    item.opacity = opacity;
    return item;
}

} // namespace

CreatureRGB alertC() { return CreatureRGB{1.0, 0.24, 0.0}; }
CreatureRGB celebrateC() { return CreatureRGB{1.0, 0.94, 0.3}; }

std::span<const std::string_view> glyphRows(MascotOverlay overlay) {
    switch (overlay) {
    case MascotOverlay::permission: return exclamation;
    case MascotOverlay::error: return cross;
    case MascotOverlay::question: return questionMark;
    case MascotOverlay::seal: return check;
    // An empty span tells glyph to return an empty list, without even a backdrop.
    default: return {};
    }
}

std::vector<GlyphPixel> pixels(std::span<const std::string_view> rows) {
    std::vector<GlyphPixel> lit;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        int column = 0;
        // Characters, not bytes: a continuation byte of UTF-8 does not start one.
        for (const char c : rows[r]) {
            if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
            if (c == '#') lit.push_back(GlyphPixel{column, static_cast<int>(r)});
            ++column;
        }
    }
    return lit;
}

std::span<const Point> sparkAnchors() { return anchors; }

std::vector<Spark> sparks(double t, bool reduceMotion, std::span<const Point> at) {
    // Guards both front() and the division by the number of anchors.
    if (at.empty()) return {};
    if (reduceMotion) return {Spark{at.front().x, at.front().y, 1, SparkShape::star}};
    std::vector<Spark> list;
    const double n = static_cast<double>(at.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double phase = static_cast<double>(i) / n + t / 1.6;
        // Keeps the fraction of a cycle. For a negative time it is negative, which does no harm
        // because cosine is even.
        const double f = phase - std::trunc(phase);
        // The negative half of the cosine is cut off, so a dot rests at 0.12 for half its cycle.
        // At t = 0 the three anchors give 1, 0.12 and 0.12.
        list.push_back(Spark{at[i].x, at[i].y, std::max(std::cos(2 * std::numbers::pi * f), 0.0) * 0.88 + 0.12, SparkShape::dot});
    }
    return list;
}

CreatureDrawList glyph(MascotOverlay overlay, double width, const CreatureRGB& colour) {
    const auto rows = glyphRows(overlay);
    if (rows.empty()) return {};
    const double u = width / 16;
    CreatureDrawList list;
    // Six units wide from -0.5, the backdrop leaves half a unit around the five-by-five glyph. It
    // comes first so the cells follow it in the list.
    list.push_back(square(-0.5 * u, -0.5 * u, 6 * u, CreatureRGB{}, 0.7));
    for (const GlyphPixel& cell : pixels(rows)) list.push_back(square(cell.column * u, cell.row * u, u, colour, 1));
    return list;
}

CreatureDrawList sparkCanvas(double t, bool reduceMotion, double width) {
    const double u = width / 16;
    CreatureDrawList list;
    for (const Spark& spark : sparks(t, reduceMotion, anchors)) {
        list.push_back(square(spark.x * u, spark.y * u, u, celebrateC(), spark.opacity));
        // A star adds four arms around its centre, at the same opacity.
        if (spark.shape == SparkShape::star) {
            for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                list.push_back(square((spark.x + dx) * u, (spark.y + dy) * u, u, celebrateC(), spark.opacity));
            }
        }
    }
    return list;
}

} // namespace torvel::MascotOverlayArt
