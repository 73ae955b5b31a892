#pragma once

#include <string_view>

namespace torvel {

// How a group header's or card's pin toggle shows.
struct PinButtonFace {
    enum class Kind { button, quietButton, emptySeat, none };

    Kind kind = Kind::none;
    // "pin.fill" or "pin".
    std::string_view symbol;
    double glyphSize = 10;
    bool mediumWeight = false;
    // Theme token of the glyph.
    std::string_view colour;
    // The spoken label's key; none for the quiet button, which is hidden from accessibility.
    std::string_view spokenKey;

    bool operator==(const PinButtonFace&) const = default;

    // Pinned or hovered rows show the live button; otherwise an always-visible one shows quietly,
    // a reserved slot stays empty, and anything else takes no space.
    static PinButtonFace of(bool isPinned, bool isHovering, bool reservesSlot, bool alwaysVisible, bool compact,
                            bool pointerInSeat);
    // "unpin" for a pinned row, else "pin".
    static std::string_view spokenKeyFor(bool isPinned) { return isPinned ? "unpin" : "pin"; }
};

} // namespace torvel
