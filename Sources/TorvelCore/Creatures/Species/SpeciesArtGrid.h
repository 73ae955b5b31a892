#pragma once

#include "TorvelCore/Creatures/CreatureRun.h"

#include <span>
#include <string_view>
#include <vector>

// A pose drawn as text, one row of the 16 × 16 art grid per line: "." empty, "#" body, "=" shade,
// "+" accent, "!" alert ink, "o" a cell of an eye (left empty; the eyes fill those holes). Every
// other character is empty.
namespace torvel::SpeciesArtGrid {

struct Cell {
    int row = 0;
    int col = 0;

    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
};

struct Pose {
    // Maximal runs of one tone, in reading order.
    std::vector<CreatureRun> runs;
    // The "o" cells, in reading order.
    std::vector<Cell> eyeCells;
};

Pose parse(std::span<const std::string_view> rows);

} // namespace torvel::SpeciesArtGrid
