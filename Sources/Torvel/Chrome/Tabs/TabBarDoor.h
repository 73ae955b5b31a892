#pragma once

#include "Torvel/L10n/TextLookup.h"

#include <string>
#include <string_view>

namespace torvel {

// The door to the archived sessions at the end of the tab row. Its seat always takes the room of a
// two-digit count, so the row keeps its layout when the door shows up or goes.
struct TabBarDoor {
    static constexpr std::string_view focusId = "archived-door";
    static constexpr std::string_view ghostCountText = "00";
    static constexpr double height = 28;
    static constexpr double seatSpacing = 6;
    static constexpr double faceSpacing = 4;
    static constexpr double horizontalPadding = 4.5;
    static constexpr double symbolSize = 10.227272727272727;

    // Nothing is visible without archived sessions.
    static bool showsLiveSeat(long long count) { return count >= 1; }
    // "99+" above 99, like the tabs.
    static std::string countText(long long count);
    // The exact number, also above 99.
    static std::string accessibilityValue(long long count) { return std::to_string(count); }
    static std::string accessibilityLabel(const TextLookup& string) { return string("chip_archived"); }
};

} // namespace torvel
