#pragma once

#include "TorvelCore/Creatures/CreatureFace.h"
#include "TorvelCore/Creatures/CreatureRun.h"
#include "TorvelCore/Creatures/Motion/CreatureSceneFrame.h"
#include "TorvelCore/Creatures/Scenes/CreatureDrawList.h"
#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <span>

namespace torvel {

// Where world units land on a canvas: a world point (x, y) goes to (x × s + ox, (y − top0 + dy) × s + oy).
struct CreatureStageLayout {
    double s = 1;
    double ox = 0;
    double oy = 0;
    double top0 = 0;

    // The rest scenes: the species' rest viewport fitted into W × H.
    static CreatureStageLayout rest(const SpeciesSpec& spec, double width, double height);
    // The desk and alert scenes: a window 16 wide and 14 high from world row 3, centred.
    static CreatureStageLayout stage(double width, double height);

    CreatureRect place(double x, double y, double width, double height, double dy = 0) const {
        return CreatureRect{x * s + ox, (y - top0 + dy) * s + oy, width * s, height * s};
    }

    bool operator==(const CreatureStageLayout&) const = default;
};

// Runs and eyes of a pose under a scene frame, the squash about (7.5, foot), the eyes shrinking
// about their middle but never thinner than 0.3 world units.
namespace CreatureRasterizer {

void addRuns(CreatureDrawList& into, std::span<const CreatureRun> runs, const CreaturePalette& palette, double foot,
             const CreatureSceneFrame& frame, const CreatureStageLayout& layout, double shiftX = 0);
void addEyes(CreatureDrawList& into, const CreatureFace& face, const CreatureRGB& colour, double foot,
             const CreatureSceneFrame& frame, const CreatureStageLayout& layout, double shiftX = 0);

} // namespace CreatureRasterizer

} // namespace torvel
