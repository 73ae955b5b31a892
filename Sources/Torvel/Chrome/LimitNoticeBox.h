#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

#include <string>

namespace torvel {

// The look of the limit notice in its two states: at rest, and while it filters the list.
struct LimitNoticeBox {
    static constexpr double cornerRadius = 12;
    // What the session list counts for the box in its height estimate.
    static constexpr double estimatedHeight = 74;

    // The crisp hairline laid over the plate edge, opaque.
    static const ThemeColor& pressedRing();
    // Mostly the warm well, darkened towards the panel's foot.
    static const ThemeColor& pressedFill();

    static ThemeColor fill(bool isFiltering);
    static ThemeColor border(bool isFiltering);
    // The close cross brightens under the pointer.
    static double closeOpacity(bool hovering) { return hovering ? 1.0 : 0.8; }
    // The press area is a toggle for assistive technologies.
    static std::string filterAccessibilityValue(bool isFiltering) { return isFiltering ? "1" : "0"; }
};

} // namespace torvel
