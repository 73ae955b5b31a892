/*
 * Checks which cards in a scrolled list may animate and which are built. Each table row places a
 * card against a fixed visible part, with answers that pin the bounds from both sides. Animation
 * goes by the present position, while building also depends on whether the card is built already.
 */
#include "TorvelCore/List/ViewportGate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace torvel;

TEST(ViewportGate, cardsAnimateOnlyWithinTheBandAroundTheVisiblePart) {
    // The visible part spans 100 to 400 of the document.
    struct Case {
        const char* name;
        double top;
        double height;
        bool near;
    };
    const std::vector<Case> cases{
        {"inside", 150, 80, true},
        {"top 50 below the visible bottom", 450, 80, true},
        {"top 100 below the visible bottom", 500, 80, false},
        {"bottom 50 above the visible top", -30, 80, true},
        {"bottom 100 above the visible top", -80, 80, false},
        {"not laid out yet", 5000, 0, true},
    };
    for (const Case& each : cases) {
        // A card's bottom is top plus height: -30 + 80 = 50 lies 50 above the visible top at 100
        // and still counts, while -80 + 80 = 0 lies 100 above and does not.
        EXPECT_EQ(ViewportGate::nearViewport(each.top, each.height, 300, 100, 300), each.near) << each.name;
    }
    EXPECT_TRUE(ViewportGate::nearViewport(5000, 80, 300, 0, 0)) << "outside any scroll view";
}

TEST(ViewportGate, theGateOnlyEverSwitchesAnimationsOff) {
    // The second argument is the wish to animate; the first turns the gate on, and then the third
    // has to be true as well.
    EXPECT_TRUE(ViewportGate::animationsActive(false, true, false));
    EXPECT_FALSE(ViewportGate::animationsActive(false, false, true));
    EXPECT_FALSE(ViewportGate::animationsActive(true, true, false));
    EXPECT_FALSE(ViewportGate::animationsActive(true, false, true));
    EXPECT_TRUE(ViewportGate::animationsActive(true, true, true));
}

TEST(ViewportGate, cardsAreBuiltWithinHalfAViewportOfTheVisiblePartAndUnbuiltOnlyAWholeOneAway) {
    // The visible part spans 1000 to 1300 of the document: 300 high.
    struct Case {
        const char* name;
        bool built;
        double top;
        bool builds;
    };
    // Half a viewport is 150, so an unbuilt card must start before 1450 or end after 850, while a
    // built one stays until it passes 1600 or 700. The gap stops small scrolls from building and
    // unbuilding a card at the edge.
    const std::vector<Case> cases{
        {"visible", false, 1100, true},
        {"top just within half a viewport below", false, 1440, true},
        {"top half a viewport and more below", false, 1460, false},
        {"bottom just within half a viewport above", false, 780, true},
        {"bottom half a viewport and more above", false, 760, false},
        {"built, half a viewport and more below", true, 1460, true},
        {"built, a viewport and more below", true, 1610, false},
        {"built, a viewport and more above", true, 600, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ViewportGate::buildsItem(each.built, each.top, 80, 1000, 300), each.builds) << each.name;
    }
    EXPECT_TRUE(ViewportGate::buildsItem(false, 9000, 80, 0, 0)) << "outside any scroll view";
    // The top is 70 below the bottom at 50, well past half a viewport of 25, so the animation band
    // sets the limit here.
    EXPECT_TRUE(ViewportGate::buildsItem(false, 120, 80, 0, 50)) << "a short view still builds the animation band";
}
