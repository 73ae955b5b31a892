#pragma once

#include "TorvelCore/Creatures/CreatureTone.h"

#include <cstdint>

namespace torvel {

// One horizontal stretch of equal-coloured cells of a pose, in art space: columns `col` to
// col + width - 1 of art row `row`.
struct CreatureRun {
    std::int64_t row = 0;
    std::int64_t col = 0;
    std::int64_t width = 1;
    CreatureTone tone = CreatureTone::body;

    bool operator==(const CreatureRun&) const = default;
};

} // namespace torvel
