#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <vector>

// The abyss collection's five species, in their fixed order, built once on first use.
namespace torvel::AbyssSpecies {

const std::vector<SpeciesSpec>& all();

} // namespace torvel::AbyssSpecies
