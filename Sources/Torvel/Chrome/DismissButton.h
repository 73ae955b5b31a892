#pragma once

#include "Torvel/L10n/TextLookup.h"
#include "TorvelCore/Theme/ThemeColor.h"

#include <string>
#include <string_view>

namespace torvel {

// The small cross that takes a card out of the needs-you zone or the just-done block. The two buttons
// draw and behave alike and differ only in what they say to assistive technologies.
struct DismissButton {
    enum class Zone { needsYou, justDone };
    enum class Presentation {
        // the cross, which takes clicks over its whole square
        button,
        // an empty square that holds the cross's place and takes no clicks
        emptySlot,
        // nothing, taking no room
        nothing,
    };

    static constexpr double size = 16;
    static constexpr double symbolSize = 10;

    // The cross shows only while the card is hovered, so a resting card stays clean.
    static Presentation presentation(bool isHovering, bool reservesSlot);
    static ThemeColor crossColor(bool pointerInSeat);
    static std::string_view accessibilityLabelKey(Zone zone);
    static std::string accessibilityLabel(Zone zone, const TextLookup& string) {
        return string(accessibilityLabelKey(zone));
    }
};

} // namespace torvel
