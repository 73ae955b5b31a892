#pragma once

namespace torvel {

// One frame of the loop in which a click on a card jumps to its terminal and the panel collapses.
struct ClickJumpCollapsePreviewTimeline {
    struct Offset {
        double dx = 0;
        double dy = 0;
        bool operator==(const Offset&) const = default;
    };

    double panelOpen = 1;
    bool showsClickRing = false;
    double clickRingStrength = 0;
    double clickRingRadius = 4;
    Offset cursorOffset{34, 28};
    double clickPointY = 16;
    bool showsJumpArrow = false;
    double jumpArrowStrength = 0;

    bool operator==(const ClickJumpCollapsePreviewTimeline&) const = default;
};

// The frame at `progress` through the loop; whole loops are dropped, and a negative progress
// (or not a number) gives the start frame.
ClickJumpCollapsePreviewTimeline clickJumpCollapsePreviewTimeline(double progress);

} // namespace torvel
