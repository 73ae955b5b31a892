/*
 * Computes one preview frame purely from the loop position: the cursor arrives, a click ring
 * pulses, the panel closes while the jump arrow fades in and out, then the cursor leaves and the
 * panel reopens.
 */
#include "TorvelCore/SettingsUI/ClickJumpCollapsePreviewTimeline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvel {

ClickJumpCollapsePreviewTimeline clickJumpCollapsePreviewTimeline(double progress) {
    ClickJumpCollapsePreviewTimeline frame;
    // Written as a negation so that NaN, which fails `>=`, also gets the start frame.
    if (!(progress >= 0)) return frame;
    // Keeps only the fraction from 1 up: 2.5 becomes 0.5 and 1 wraps to 0.
    const double x = progress >= 1 ? progress - std::floor(progress) : progress;

    if (x < 0.32) frame.panelOpen = 1;
    else if (x < 0.47) frame.panelOpen = std::max(0.0, 1 - (x - 0.32) / 0.15);
    else if (x < 0.8) frame.panelOpen = 0;
    else if (x < 0.93) frame.panelOpen = (x - 0.8) / 0.13;
    else frame.panelOpen = 1;

    const auto offset = [](double scale) { return ClickJumpCollapsePreviewTimeline::Offset{34 * scale, 28 * scale}; };
    if (x < 0.08) frame.cursorOffset = offset(1 - x / 0.08);
    else if (x < 0.62) frame.cursorOffset = offset(0);
    else if (x < 0.8) frame.cursorOffset = offset((x - 0.62) / 0.18);
    else frame.cursorOffset = offset(1);

    if (x >= 0.26 && x <= 0.32) {
        // `f` runs from 0 to 1 over the click, so at x = 0.29 the ring has strength 1 and radius
        // 7.
        const double f = (x - 0.26) / 0.06;
        frame.showsClickRing = true;
        frame.clickRingStrength = std::sin(std::numbers::pi * f);
        frame.clickRingRadius = 4 + 6 * f;
    }
    if (x >= 0.34 && x <= 0.42) {
        frame.showsJumpArrow = true;
        frame.jumpArrowStrength = std::sin(std::numbers::pi * (x - 0.34) / 0.08);
    }
    return frame;
}

} // namespace torvel
