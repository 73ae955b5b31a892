/*
 * Checks how a measured card height is accepted, rounded to the pixel grid and read back by card
 * id. The result of report says whether a new value was stored, so a repeat of the same rounded
 * height returns false.
 */
#include "TorvelCore/List/CompletionMeasurement.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace torvel;

TEST(CompletionMeasurement, keepsOnlyUsableHeightsOnThePixelGridForTheCardShown) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double height;
        double scale;
        bool recorded;
    };
    const std::vector<Case> cases{{0, 2, false},       {-4, 2, false},  {infinity, 2, false}, {nan, 2, false},
                                  {20, 0, false},      {20, nan, false}, {20, -1, false},     {20.2, 2, true}};
    for (const Case& each : cases) {
        // A fresh object per case keeps an earlier height from making a valid report look like a
        // repeat.
        CompletionMeasurement measurement;
        EXPECT_EQ(measurement.report("c1", each.height, each.scale), each.recorded) << each.height << " at " << each.scale;
    }

    CompletionMeasurement measurement;
    EXPECT_FALSE(measurement.report(std::nullopt, 40, 1)) << "only in completion mode";
    // At scale 2 the grid step is 0.5, and heights round up: 20.2 is 40.4 pixels, which becomes
    // 41, or 20.5 points. 20.3 lands on 20.5 as well.
    EXPECT_TRUE(measurement.report("c1", 20.2, 2));
    EXPECT_EQ(measurement.naturalHeight("c1"), 20.5);
    EXPECT_FALSE(measurement.report("c1", 20.3, 2)) << "the same height on the grid is not written again";
    EXPECT_EQ(measurement.naturalHeight("c2"), CompletionMeasurement::unmeasured) << "another card is not measured";
    EXPECT_EQ(measurement.naturalHeight(std::nullopt), CompletionMeasurement::unmeasured);
    EXPECT_TRUE(measurement.report("c2", 30, 1));
    EXPECT_EQ(measurement.naturalHeight("c2"), 30);
}
