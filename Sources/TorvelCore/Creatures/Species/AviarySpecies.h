#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <vector>

// The aviary collection's five species, in their fixed order, built once on first use.
namespace torvel::AviarySpecies {

const std::vector<SpeciesSpec>& all();

} // namespace torvel::AviarySpecies
