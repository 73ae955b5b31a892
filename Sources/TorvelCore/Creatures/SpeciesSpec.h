#pragma once

#include "TorvelCore/Creatures/CreatureFace.h"
#include "TorvelCore/Creatures/CreaturePalette.h"
#include "TorvelCore/Creatures/CreatureRhythm.h"
#include "TorvelCore/Creatures/CreatureRun.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One creature species: three poses as runs on the 16 × 16 art grid, their eyes, colours,
// rhythm and two anchors. Identified by `id`; equality compares every field, the design notes
// included, because cached motion results are checked against the whole value.
struct SpeciesSpec {
    struct Point {
        double x = 0;
        double y = 0;

        bool operator==(const Point&) const = default;
    };

    std::string id;
    // Shown as is, never localised.
    std::string name;
    std::string collectionID;
    // Sleep and at ease.
    std::vector<CreatureRun> idleArt;
    std::vector<CreatureRun> workingArt;
    std::vector<CreatureRun> waitingArt;
    CreatureFace idleFace;
    CreatureFace workingFace;
    CreatureFace waitingFace;
    CreaturePalette palette;
    CreatureRhythm rhythm;
    // The world y of the bottom of the resting pose; squashing keeps this line fixed.
    double footWorldY = 16;
    // Where the waiting scene's exclamation mark stands, in world units.
    Point bangAnchor{13, 4};
    // Design notes carried with the data; nothing shows or decides on them.
    std::optional<std::string> alertHueExemption;
    std::vector<std::string> deviations;

    bool operator==(const SpeciesSpec&) const = default;
};

} // namespace torvel
