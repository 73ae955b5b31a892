#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <string>
#include <vector>

namespace torvel {

// A named group of species the user picks from; the two Rivad entries hold no species.
struct CreatureCollectionSpec {
    std::string id;
    // English; the settings show the localised title of "collection_" + id instead.
    std::string name;
    std::vector<SpeciesSpec> species;
};

} // namespace torvel
