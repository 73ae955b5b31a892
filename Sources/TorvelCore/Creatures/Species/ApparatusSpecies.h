#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <vector>

// The laboratory collection's five species, in their fixed order, built once on first use.
namespace torvel::ApparatusSpecies {

const std::vector<SpeciesSpec>& all();

} // namespace torvel::ApparatusSpecies
