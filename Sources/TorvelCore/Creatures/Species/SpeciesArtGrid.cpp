/*
 * Reads a pose drawn as text into horizontal runs of one tone and a separate list of eye cells,
 * scanning each row once from left to right.
 */
#include "TorvelCore/Creatures/Species/SpeciesArtGrid.h"

#include <optional>

namespace torvel::SpeciesArtGrid {

namespace {

std::optional<CreatureTone> toneOf(char cell) {
    switch (cell) {
    case '#': return CreatureTone::body;
    case '=': return CreatureTone::shade;
    case '+': return CreatureTone::accent;
    case '!': return CreatureTone::alertInk;
    default: return std::nullopt;
    }
}

} // namespace

// The row "##o=" gives a body run of width 2 at column 0, an eye cell at column 2 and a shade run
// at column 3.
Pose parse(std::span<const std::string_view> rows) {
    Pose pose;
    int row = 0;
    for (std::string_view line : rows) {
        std::optional<CreatureRun> open;
        const auto close = [&] {
            if (open) pose.runs.push_back(*open);
            open.reset();
        };
        for (int col = 0; col < static_cast<int>(line.size()); ++col) {
            const auto tone = toneOf(line[static_cast<std::size_t>(col)]);
            if (line[static_cast<std::size_t>(col)] == 'o') pose.eyeCells.push_back(Cell{row, col});
            if (open && tone == open->tone) {
                ++open->width;
                continue;
            }
            close();
            if (tone) open = CreatureRun{row, col, 1, *tone};
        }
        // Ends a run that reaches the row's last column, so no run spans two rows.
        close();
        ++row;
    }
    return pose;
}

} // namespace torvel::SpeciesArtGrid
