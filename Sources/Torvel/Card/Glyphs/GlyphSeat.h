#pragma once

#include "TorvelCore/Theme/ThemeColor.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

// What one 16-point glyph seat of a card's control column shows, and in which ink.
struct GlyphSeat {
    enum class Content {
        button,         // follows the pointer and is announced
        restingButton,  // clicks work, tertiary ink, silent to accessibility
        emptySlot,      // keeps the room, takes no clicks
        nothing,        // takes no room
    };

    Content content = Content::nothing;
    ThemeColor ink = TorvelTheme::textTertiary;
    bool semibold = false;

    bool operator==(const GlyphSeat&) const = default;
};

} // namespace torvel
