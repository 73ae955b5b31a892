/*
 * Checks a cache that holds one plate height together with the ordered card ids it was measured
 * for. A report returns true only when it changes what is kept, and a height is given back only
 * for exactly the same ids.
 */
#include "TorvelCore/List/PlateMeasurement.h"

#include <gtest/gtest.h>

#include <limits>

using namespace torvel;

TEST(PlateMeasurement, keepsTheDrawnHeightOfTheCardsItWasMeasuredFor) {
    PlateMeasurement plate;
    const std::vector<std::string> two{"a", "b"};
    EXPECT_FALSE(plate.height(two));
    // At scale 2 the grid step is 0.5: 228.3 becomes 456.6 pixels, is rounded up to 457 and stored
    // as 228.5. The later 228.4 ends at 457 too, so it counts as no change.
    EXPECT_TRUE(plate.report(two, 228.3, 2));
    EXPECT_EQ(plate.height(two), 228.5) << "on the pixel grid, rounded up";
    EXPECT_FALSE(plate.report(two, 228.4, 2)) << "the same height again changes nothing";
    EXPECT_FALSE(plate.height({"b", "a"})) << "other cards, or another order, are not measured yet";
    EXPECT_FALSE(plate.height({"a"}));

    for (const double bad : {0.0, -4.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(plate.report(two, bad, 1)) << bad;
    }
    EXPECT_FALSE(plate.report(two, 300, 0));
    EXPECT_FALSE(plate.report({}, 300, 1)) << "no plate, nothing to measure";
    EXPECT_EQ(plate.height(two), 228.5) << "a refused report keeps the last good one";

    EXPECT_TRUE(plate.report({"c"}, 120, 1));
    EXPECT_FALSE(plate.height(two)) << "one plate at a time";
}
