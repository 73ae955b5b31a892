/*
 * Turns compact species designs into full specs. Text grids are parsed into runs, packed colours
 * are unpacked, and the eye and keyboard colours are derived from the body's hue. A design's
 * position in its collection selects its rhythm and seeds, so the order of the designs affects how
 * each species moves.
 */
#include "TorvelCore/Creatures/Species/SpeciesDesign.h"

#include "TorvelCore/Creatures/Species/SpeciesArtGrid.h"

#include <algorithm>
#include <array>

namespace torvel::SpeciesDesigns {

namespace {

struct Rhythm {
    double idlePeriod1;
    double idlePeriod2;
    double workPauseCycle;
};

constexpr std::array<Rhythm, 5> rhythms{{
    {3.83, 6.11, 10.3},
    {4.07, 6.53, 11.2},
    {4.29, 6.97, 12.1},
    {4.51, 7.33, 13.0},
    {4.73, 5.89, 13.9},
}};

// Each component's place between the body's weakest (0) and strongest (1) channel.
CreatureRGB strength(const CreatureRGB& body) {
    const double lo = std::min({body.r, body.g, body.b});
    const double hi = std::max({body.r, body.g, body.b});
    // A body with equal channels has no hue to measure, and dividing by the zero range must be
    // avoided.
    if (hi <= lo) return CreatureRGB{};
    return CreatureRGB{(body.r - lo) / (hi - lo), (body.g - lo) / (hi - lo), (body.b - lo) / (hi - lo)};
}

// With the keyboard base's 0.18, 0.65 and 0.35, the body's strongest channel becomes 0.18 and its
// weakest 0.117.
CreatureRGB eachOf(const CreatureRGB& n, double factor, double floor, double spread) {
    return CreatureRGB{factor * (floor + spread * n.r), factor * (floor + spread * n.g), factor * (floor + spread * n.b)};
}

// The eye cells found by the parser are dropped here; a spec's eyes come from the design's face
// rectangles.
std::vector<CreatureRun> runs(const SpeciesDesign::Grid& grid) { return SpeciesArtGrid::parse(grid).runs; }

} // namespace

// Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7; higher bits are ignored.
CreatureRGB rgb(std::uint32_t hex) {
    return CreatureRGB{static_cast<double>((hex >> 16) & 0xFF) / 255.0, static_cast<double>((hex >> 8) & 0xFF) / 255.0,
                       static_cast<double>(hex & 0xFF) / 255.0};
}

CreatureRhythm rhythm(int place) {
    // Places count from 1 and are clamped, so the index stays inside the table; a place above 5
    // shares the fifth rhythm and its seeds.
    const Rhythm& r = rhythms[static_cast<std::size_t>(std::clamp(place, 1, 5) - 1)];
    // Steps of 256 keep the seed pairs of different places apart: place 3 gets 769 and 770.
    const auto seed = static_cast<std::uint64_t>(std::clamp(place, 1, 5)) * 256;
    return CreatureRhythm{r.idlePeriod1, r.idlePeriod2, r.workPauseCycle, seed + 1, seed + 2};
}

SpeciesSpec make(const SpeciesDesign& design, std::string_view collectionID, int place) {
    const CreatureRGB body = rgb(design.body);
    const CreatureRGB n = strength(body);
    // Without an accent of its own, a design gets its body colour with 0.12 added to each channel,
    // capped at 1.
    const auto lifted = [](double component) { return std::min(component + 0.12, 1.0); };
    SpeciesSpec spec;
    spec.id = design.id;
    spec.name = design.name;
    spec.collectionID = collectionID;
    spec.idleArt = runs(design.idleArt);
    spec.workingArt = runs(design.workingArt);
    spec.waitingArt = runs(design.waitingArt);
    spec.idleFace = design.idleFace;
    spec.workingFace = design.workingFace;
    spec.waitingFace = design.waitingFace;
    spec.palette = CreaturePalette{
        .body = body,
        .shade = rgb(design.shade),
        .accent = design.accent ? rgb(*design.accent) : CreatureRGB{lifted(body.r), lifted(body.g), lifted(body.b)},
        .eye = design.tintedEyes ? eachOf(n, 0.15, 0, 1) : CreatureRGB{},
        .alert = rgb(design.alert),
        .kbBase = eachOf(n, 0.18, 0.65, 0.35),
        .kbKey = eachOf(n, 0.42, 0.7, 0.3),
    };
    spec.rhythm = rhythm(place);
    spec.footWorldY = design.footWorldY;
    spec.bangAnchor = design.bangAnchor;
    if (design.alertHueExemption) spec.alertHueExemption = std::string(*design.alertHueExemption);
    for (std::string_view note : design.deviations) spec.deviations.emplace_back(note);
    return spec;
}

std::vector<SpeciesSpec> collection(std::span<const SpeciesDesign> designs, std::string_view collectionID) {
    std::vector<SpeciesSpec> species;
    species.reserve(designs.size());
    int place = 1;
    // Places follow the order of the designs, so moving one changes its rhythm and seeds.
    for (const SpeciesDesign& design : designs) species.push_back(make(design, collectionID, place++));
    return species;
}

} // namespace torvel::SpeciesDesigns
