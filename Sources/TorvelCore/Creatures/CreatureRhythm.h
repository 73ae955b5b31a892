#pragma once

#include <cstdint>

namespace torvel {

// A species' own timing, so that creatures side by side do not move in step.
struct CreatureRhythm {
    // Periods of the two sine waves of the sleep breathing (amplitudes 0.51 and 0.27).
    double idlePeriod1 = 4;
    double idlePeriod2 = 6;
    // One window of the typing pause pattern.
    double workPauseCycle = 10;
    // Seeds the glances at rest and the typing pauses.
    std::uint64_t quirkSeed = 0;
    std::uint64_t blinkSeed = 0;

    bool operator==(const CreatureRhythm&) const = default;
};

} // namespace torvel
