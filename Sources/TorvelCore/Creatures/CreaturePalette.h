#pragma once

#include "TorvelCore/Creatures/CreatureRGB.h"
#include "TorvelCore/Creatures/CreatureTone.h"

namespace torvel {

// The seven colours of one species.
struct CreaturePalette {
    CreatureRGB body;
    CreatureRGB shade;
    CreatureRGB accent;
    CreatureRGB eye;
    CreatureRGB alert;
    // The working scene's desk and its keys.
    CreatureRGB kbBase;
    CreatureRGB kbKey;

    const CreatureRGB& colour(CreatureTone tone) const {
        switch (tone) {
        case CreatureTone::body: return body;
        case CreatureTone::shade: return shade;
        case CreatureTone::accent: return accent;
        case CreatureTone::alertInk: return alert;
        }
        return body;
    }

    bool operator==(const CreaturePalette&) const = default;
};

} // namespace torvel
