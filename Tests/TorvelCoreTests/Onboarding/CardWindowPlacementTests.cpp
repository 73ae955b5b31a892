/*
 * Checks where the onboarding card's window goes: centred, below the island's band and any desktop
 * panel, and no taller than the room allows. contentHeight gives the capped height, and
 * contentFrame the rectangle of the content inside the window frame. Expected values are worked
 * out by hand from the screen, the free area, the band height and the frame's borders.
 */
#include "TorvelCore/Onboarding/CardWindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace torvel {
namespace {

using CardWindowPlacement::FrameExtents;
using CardWindowPlacement::Surroundings;

// A screen with its origin at the top left; y grows downwards, so a larger y is lower on the
// screen.
const PanelRect fullHD{0, 0, 1920, 1080};
// An openbox title bar: 20 on top, a 1-point border elsewhere.
const FrameExtents openbox{1, 1, 20, 1};

TEST(CardWindowPlacement, capsTheHeightBelowTheScreenAndFallsBackWithoutOne) {
    struct Case {
        double wanted;
        std::optional<Surroundings> around;
        double expected;
    };
    // The cap is the free height less 80: 1053 - 80 = 973, or 820 with no screen given. Fractions
    // round up before the cap, so 500.4 gives 501 but 973.2 stays 973. In the last row the content
    // starts at 100 + 8 + 20 = 128, leaving 400 - 128 - 1 = 271, less than 400 - 80 = 320.
    const std::vector<Case> cases{
        {420, Surroundings{fullHD, {0, 27, 1920, 1053}, 0, {}}, 420},
        {1200, Surroundings{fullHD, {0, 27, 1920, 1053}, 0, {}}, 973},
        {973.2, Surroundings{fullHD, {0, 27, 1920, 1053}, 0, {}}, 973},
        {500.4, Surroundings{{0, 0, 1280, 800}, {0, 0, 1280, 800}, 0, {}}, 501},
        {1200, std::nullopt, 820},
        {600, std::nullopt, 600},
        {0.2, std::nullopt, 1},
        // The room under the band and inside the frame binds before the margin does.
        {1200, Surroundings{{0, 0, 1280, 400}, {0, 0, 1280, 400}, 100, openbox}, 271},
    };
    for (const Case& test : cases) {
        // A missing optional is passed as a null pointer, which selects the fallback height.
        EXPECT_EQ(CardWindowPlacement::contentHeight(test.wanted, test.around ? &*test.around : nullptr), test.expected)
            << test.wanted;
    }
}

// The content's rectangle, so that the frame's top-left is where the table says.
TEST(CardWindowPlacement, hangsCentredUnderTheBandWithTheWholeFrameOnScreen) {
    struct Case {
        const char* name;
        Surroundings around;
        double width;
        double wanted;
        PanelRect expected;
    };
    // The top is the lower of band and free area, plus 8 and the title bar: 25 + 8 + 20 = 53.
    // Sideways the whole frame is centred: with borders of 10 and 30 it is 620 wide, so x is 650 +
    // 10 = 660. A 582-wide frame on a 560-wide screen would start at -11 and is moved to 0. In the
    // last row the frame is 22 tall and moves up to 120 - 22 = 98, which puts the content at 118.
    const std::vector<Case> cases{
        {"a top panel already clears the island's band", {fullHD, {0, 27, 1920, 1053}, 25, {}}, 580, 420, {670, 35, 580, 420}},
        {"a second screen right of the first", {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}, 0, {}}, 580, 360,
         {2270, 8, 580, 360}},
        {"no desktop panel: under the island's 25-point band, title bar included",
         {fullHD, fullHD, 25, openbox}, 580, 339, {670, 53, 580, 339}},
        {"a custom 60-point band", {fullHD, fullHD, 60, openbox}, 580, 420, {670, 88, 580, 420}},
        {"a desktop panel taller than the band", {fullHD, {0, 40, 1920, 1040}, 25, openbox}, 580, 420,
         {670, 68, 580, 420}},
        {"a lopsided frame still centres the whole frame", {fullHD, fullHD, 25, {10, 30, 24, 2}}, 580, 420,
         {660, 57, 580, 420}},
        {"a tall card is cut to the room left under the band", {fullHD, fullHD, 25, openbox}, 580, 2000,
         {670, 53, 580, 1000}},
        {"a screen narrower than the frame keeps the frame's left edge on it",
         {{0, 0, 560, 900}, {0, 0, 560, 900}, 25, openbox}, 580, 300, {1, 53, 580, 300}},
        {"a short free area shrinks the card to the room under the band",
         {{0, 0, 800, 120}, {0, 0, 800, 120}, 60, openbox}, 300, 100, {250, 88, 300, 31}},
        {"no room at all under the band: the title bar still stays on screen",
         {{0, 0, 800, 120}, {0, 0, 800, 120}, 110, openbox}, 300, 100, {250, 118, 300, 1}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(CardWindowPlacement::contentFrame(test.around, test.width, test.wanted), test.expected) << test.name;
    }
}

} // namespace
} // namespace torvel
