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
        EXPECT_EQ(ViewportGate::nearViewport(each.top, each.height, 300, 100, 300), each.near) << each.name;
    }
    EXPECT_TRUE(ViewportGate::nearViewport(5000, 80, 300, 0, 0)) << "outside any scroll view";
}

TEST(ViewportGate, theGateOnlyEverSwitchesAnimationsOff) {
    EXPECT_TRUE(ViewportGate::animationsActive(false, true, false));
    EXPECT_FALSE(ViewportGate::animationsActive(false, false, true));
    EXPECT_FALSE(ViewportGate::animationsActive(true, true, false));
    EXPECT_FALSE(ViewportGate::animationsActive(true, false, true));
    EXPECT_TRUE(ViewportGate::animationsActive(true, true, true));
}
