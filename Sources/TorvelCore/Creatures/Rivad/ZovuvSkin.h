#pragma once

#include "TorvelCore/Creatures/CreatureRGB.h"
#include "TorvelCore/Creatures/Rivad/RivadArt.h"
#include "TorvelCore/Creatures/Rivad/ZovuvScene.h"
#include "TorvelCore/Creatures/ZovuvVariant.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// One mark painted on the rabbit: a rectangle in art cells, its colour and the offset of its
// twinkle as a fraction of the twinkle cycle.
struct ZovuvMark {
    double x = 0;
    double y = 0;
    double w = 1;
    double h = 1;
    CreatureRGB color;
    double phase = 0;

    bool operator==(const ZovuvMark&) const = default;
};

// The decorations of one scene.
struct ZovuvSceneMarks {
    // Art rows painted in the band colour.
    std::set<int> bandRows;
    std::vector<ZovuvMark> specks;
    std::optional<ZovuvMark> shine;

    bool operator==(const ZovuvSceneMarks&) const = default;
};

// Specks dim once a cycle, to `floor` halfway through a window of `window` seconds.
struct ZovuvTwinkle {
    double cycle = 2.5;
    double window = 0.5;
    double floor = 0.35;

    bool operator==(const ZovuvTwinkle&) const = default;
};

// A diagonal light sweep across the figure.
struct ZovuvGleam {
    double cycle = 6.5;
    double duration = 0.8;
    // Cells.
    double width = 1.6;
    // Horizontal lean per cell of height.
    double slope = 0.6;
    CreatureRGB color{1, 1, 1};
    double alpha = 0.35;
    // The share of the crossing a still picture shows.
    double restProgress = 0.42;

    bool operator==(const ZovuvGleam&) const = default;
};

// A four-armed star that flashes on a speck at the end of each twinkle cycle.
struct ZovuvFlare {
    double window = 0.36;
    double armLength = 0.6;
    double armWidth = 0.5;

    bool operator==(const ZovuvFlare&) const = default;
};

// The rabbit's whole look apart from its shape.
struct ZovuvSkin {
    // The five paint pots a frame is filled from.
    enum class Ink : std::uint8_t { body, shade, patch, detail, band };

    std::string id;
    CreatureRGB body;
    CreatureRGB shade;
    CreatureRGB patch;
    CreatureRGB detail;
    CreatureRGB eye;
    // The alarmed eyes, the exclamation mark and the halo.
    CreatureRGB alert;
    CreatureRGB kbBase;
    CreatureRGB kbKey;
    CreatureRGB kbHi;
    double keyFlashAlpha = 0.9;
    std::optional<CreatureRGB> band = std::nullopt;
    // A scene without an entry gets no band rows, specks, shine or sweep.
    std::map<ZovuvScene, ZovuvSceneMarks> marks{};
    std::optional<ZovuvTwinkle> twinkle = std::nullopt;
    std::optional<ZovuvGleam> gleam = std::nullopt;
    std::optional<ZovuvFlare> flare = std::nullopt;

    static const ZovuvSkin& classic();
    static const ZovuvSkin& starlight();
    static const ZovuvSkin& of(ZovuvVariant variant);

    const ZovuvSceneMarks* marksOf(ZovuvScene scene) const;
    // With a band colour the band rows paint every tone but detail in the band.
    Ink ink(RivadArt::Tone tone, int row, const std::set<int>* bandRows) const;
    const CreatureRGB& colour(Ink ink) const;
    // A speck's opacity factor at time t.
    double speckOpacity(double phase, double t) const;
    // The flare's opacity on a speck at time t, when it shows.
    std::optional<double> flareStrength(double phase, double t) const;
    // How far across the figure the light sweep is, 0 to 1, while one is under way.
    std::optional<double> sweepPosition(double t) const;

    bool operator==(const ZovuvSkin&) const = default;
};

} // namespace torvel
