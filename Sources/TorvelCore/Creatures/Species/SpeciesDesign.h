#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace torvel {

// One species as the tables write it down: hexadecimal colours, the three poses as text grids
// (`SpeciesArtGrid`), the eyes and anchors. The colours the tables leave to a rule, the rhythm of
// the species' place in its collection and the runs are worked out by `SpeciesDesigns::make`.
struct SpeciesDesign {
    using Grid = std::array<std::string_view, 16>;

    std::string_view id;
    std::string_view name;
    std::uint32_t body = 0;
    std::uint32_t shade = 0;
    // Exact where the table gives one, else each body component plus 0.12, capped at 1.
    std::optional<std::uint32_t> accent = std::nullopt;
    std::uint32_t alert = 0xFF3D00;
    // Eyes of 0.15 × each body component's place between the weakest and the strongest; else black.
    bool tintedEyes = false;
    double footWorldY = 16;
    SpeciesSpec::Point bangAnchor{13, 4};
    CreatureFace idleFace{};
    CreatureFace workingFace{};
    CreatureFace waitingFace{};
    Grid idleArt{};
    Grid workingArt{};
    Grid waitingArt{};
    std::optional<std::string_view> alertHueExemption = std::nullopt;
    std::vector<std::string_view> deviations{};
};

namespace SpeciesDesigns {

// `place` is the species' position in its collection, from 1.
SpeciesSpec make(const SpeciesDesign& design, std::string_view collectionID, int place);
// A collection's species in the order its table lists them.
std::vector<SpeciesSpec> collection(std::span<const SpeciesDesign> designs, std::string_view collectionID);
// The five rhythms, one per place in a collection.
CreatureRhythm rhythm(int place);
// 0xRRGGBB with each component NN/255.
CreatureRGB rgb(std::uint32_t hex);

} // namespace SpeciesDesigns

} // namespace torvel
