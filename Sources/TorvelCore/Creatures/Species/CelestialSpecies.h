#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <vector>

// The celestial collection's five species, in their fixed order, built once on first use.
namespace torvel::CelestialSpecies {

const std::vector<SpeciesSpec>& all();

} // namespace torvel::CelestialSpecies
