#pragma once

#include "Torvel/Chrome/BarDecoration/BarDecorationSample.h"
#include "TorvelCore/Support/Time.h"

#include <optional>

namespace torvel {

// The one clock of the island's small decorations: they tick together on a 50 ms grid while the
// animation gate allows, stand at their first frame while it pauses, hold a still pose under reduced
// motion, and show a fixed time where an ancestor freezes them.
struct BarDecorationTimeline {
    enum class Phase {
        // a fixed time from above, not ticking
        frozen,
        // the still pose for reduced motion
        still,
        // a sample per tick of the shared grid
        ticking,
        // the first frame, not ticking
        standing,
    };

    struct Inputs {
        // The animation gate's published state.
        bool gatePanelVisible = true;
        bool gateAwake = true;
        bool gateReduceMotion = false;
        // The system's reduce-motion setting.
        bool accessibilityReduceMotion = false;
        bool ambientAnimationsActive = true;
        bool animatesWhilePanelHidden = false;
        std::optional<double> frozenTime;
        // Replaces the system's reduce-motion setting for the decorations below it.
        std::optional<bool> reduceMotionOverride;

        bool operator==(const Inputs&) const = default;
    };

    static constexpr int tickIntervalMs = 50;

    static bool stillForReduceMotion(const Inputs& inputs);
    static bool gateSaysAnimate(const Inputs& inputs);
    // First match wins: a frozen time, the still pose, ticking, standing.
    static Phase phase(const Inputs& inputs);
    // The sample to draw; `tick` is the grid instant being drawn and only matters while ticking.
    static BarDecorationSample sample(const Inputs& inputs, TimePoint tick);
};

} // namespace torvel
