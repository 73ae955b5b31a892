#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <vector>

// The office collection's five species, in their fixed order, built once on first use.
namespace torvel::DeskSpecies {

const std::vector<SpeciesSpec>& all();

} // namespace torvel::DeskSpecies
