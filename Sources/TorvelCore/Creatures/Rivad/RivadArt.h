#pragma once

#include "TorvelCore/Creatures/CreatureRect.h"
#include "TorvelCore/Creatures/Rivad/ZovuvScene.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The Rivad rabbit's pixel frames as text grids and their parsing into runs and eyes. A grid has
// one text row per art row: "." empty, "1" body, "2" shade, "3" an eye's cell (painted as body and
// recorded as an eye), "7" patch, "8" detail, "6" the work scenes' desk (left to the desk drawing);
// any other character is empty.
namespace torvel::RivadArt {

enum class Tone : std::uint8_t { body, shade, patch, detail };

struct Run {
    int row = 0;
    int col = 0;
    int width = 1;
    Tone tone = Tone::body;

    bool operator==(const Run&) const = default;
};

struct Frame {
    // In the order they end while scanning rows top to bottom, each left to right.
    std::vector<Run> runs;
    // One rectangle per eye (connected eye cells), ordered by left edge.
    std::vector<CreatureRect> eyes;
    // Every painted cell, eye cells included; the zero rectangle when nothing is painted.
    CreatureRect bounds;

    bool operator==(const Frame&) const = default;
};

Frame parse(std::span<const std::string_view> rows);

// The built-in grids, scene to frame key to rows.
const std::map<ZovuvScene, std::map<std::string, std::vector<std::string_view>>>& grids();
// The same frames parsed, once.
const std::map<ZovuvScene, std::map<std::string, Frame, std::less<>>>& frames();
// The scene's frame of the key, else its frame "a", else the empty frame.
const Frame& frame(ZovuvScene scene, std::string_view key);

} // namespace torvel::RivadArt
