#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"
#include "TorvelCore/Creatures/ZovuvVariant.h"

#include <variant>

namespace torvel {

// What one seat shows: a species of the collections, or the Rivad rabbit in one of its looks.
struct CreatureCasting {
    std::variant<SpeciesSpec, ZovuvVariant> occupant;

    static CreatureCasting species(SpeciesSpec spec) { return CreatureCasting{std::move(spec)}; }
    static CreatureCasting zovuv(ZovuvVariant variant) { return CreatureCasting{variant}; }

    const SpeciesSpec* speciesSpec() const { return std::get_if<SpeciesSpec>(&occupant); }
    const ZovuvVariant* zovuvVariant() const { return std::get_if<ZovuvVariant>(&occupant); }

    bool operator==(const CreatureCasting&) const = default;
};

} // namespace torvel
