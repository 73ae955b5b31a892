#pragma once

#include "TorvelCore/Creatures/CreatureRect.h"

namespace torvel {

// The two eyes of one pose, in art space.
struct CreatureFace {
    CreatureRect leftEye;
    CreatureRect rightEye;

    bool operator==(const CreatureFace&) const = default;
};

} // namespace torvel
