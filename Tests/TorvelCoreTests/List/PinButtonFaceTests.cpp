/*
 * Checks which face the pin button takes for a row's state. PinButtonFace::of maps six flags to a
 * kind, a colour and a spoken key, and a table of cases walks from a full button through a quiet
 * one and an empty seat to nothing at all. Two more checks cover the symbol and the glyph size.
 */
#include "TorvelCore/List/PinButtonFace.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torvel;
using Kind = PinButtonFace::Kind;

TEST(PinButtonFace, showsByPinHoverAndSeat) {
    struct Case {
        const char* name;
        // The flags stand in the order in which PinButtonFace::of takes them; swapping two would
        // still compile, as all are bool.
        bool pinned, hovering, reserves, always, compact, inSeat;
        Kind kind;
        std::string_view colour;
        std::string_view spoken;
    };
    // A pinned row shows its button without hovering. The quiet button and the empty seat have no
    // spoken key.
    const std::vector<Case> cases{
        {"pinned", true, false, false, false, false, false, Kind::button, "textPrimary", "unpin"},
        {"hovered row", false, true, false, false, false, false, Kind::button, "textSecondary", "pin"},
        {"compact, pointer on the button", false, true, false, false, true, true, Kind::button, "textPrimary", "pin"},
        {"always visible", false, false, true, true, false, false, Kind::quietButton, "textTertiary", ""},
        {"reserved slot", false, false, true, false, false, false, Kind::emptySeat, "", ""},
        {"nothing asks for it: no space", false, false, false, false, false, false, Kind::none, "", ""},
    };
    for (const Case& each : cases) {
        const PinButtonFace face =
            PinButtonFace::of(each.pinned, each.hovering, each.reserves, each.always, each.compact, each.inSeat);
        EXPECT_EQ(face.kind, each.kind) << each.name;
        EXPECT_EQ(face.colour, each.colour) << each.name;
        EXPECT_EQ(face.spokenKey, each.spoken) << each.name;
    }
    EXPECT_EQ(PinButtonFace::of(true, false, false, false, false, false).symbol, "pin.fill");
    EXPECT_EQ(PinButtonFace::of(false, true, false, false, true, false).glyphSize, 9);
}
