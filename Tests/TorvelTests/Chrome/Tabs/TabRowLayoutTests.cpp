/*
 * Checks the arithmetic that places the tab group and the archived door in one row, without a
 * view. Placement first chooses the comfortable or the tight group by the width of the row, then
 * centres it unless the door pushes it to the left. Results are in the coordinates of the given
 * bounds, so the tests use bounds that do not start at zero.
 */
#include "Torvel/Chrome/Tabs/TabRowLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Both variants are 28 high, so only their widths influence the outcome.
TabRowLayout::Group group(double comfortable, double tight) {
    return TabRowLayout::Group{QSizeF(comfortable, 28), QSizeF(tight, 28)};
}

} // namespace

TEST(TabRowLayout, centresTheGroupWhenThereIsRoomAndFallsBackToTightThenToTheLeadingInset) {
    struct Case {
        std::string name;
        double rowWidth;
        TabRowLayout::Group tabs;
        std::optional<QSizeF> door;
        // Measured from the left edge of the row; the check adds the 10 at which the bounds start.
        double expectedX;
        double expectedWidth;
        TabRung expectedRung;
    };
    const QSizeF door(40, 28);
    const std::vector<Case> cases{
        // 400 >= (40 + 20) * 2 + 250; x = min(400 - 12 - 40 - 8 - 250, 75)
        {"roomy row centres the comfortable group", 400, group(250, 220), door, 75, 250, TabRung::comfortable},
        // 360 < 370: the tight width; x = min(360 - 60 - 220, (360 - 220) / 2) = 70
        {"short row takes the tight group", 360, group(250, 220), door, 70, 220, TabRung::tight},
        // 300 - 60 - 220 = 20 beats (300 - 220) / 2 = 40: kept 8 pt before the door
        {"tight row keeps clear of the door", 300, group(250, 220), door, 20, 220, TabRung::tight},
        // nothing fits: 12 pt in, running on under the door
        {"too narrow for either starts at the inset", 200, group(250, 220), door, 12, 220, TabRung::tight},
        // no door: the reserve is 40 and the group may reach 20 pt from the trailing edge
        {"no door", 300, group(250, 220), std::nullopt, 25, 250, TabRung::comfortable},
        // a tight variant that is not narrower is never taken
        {"tight not narrower", 300, group(200, 240), door, 40, 200, TabRung::comfortable},
    };
    for (const Case& each : cases) {
        // The offset origin catches a placement that forgets to add the left or top edge of the
        // bounds.
        const QRectF bounds(10, 5, each.rowWidth, 37);
        const TabRowLayout::Placement placed = TabRowLayout::place(bounds, each.tabs, each.door);
        ASSERT_TRUE(placed.group) << each.name;
        EXPECT_DOUBLE_EQ(placed.group->left(), 10 + each.expectedX) << each.name;
        EXPECT_DOUBLE_EQ(placed.group->width(), each.expectedWidth) << each.name;
        // The group is centred vertically whatever its x: in a row from 5 to 42 its middle lies at
        // 23.5.
        EXPECT_DOUBLE_EQ(placed.group->center().y(), bounds.center().y()) << each.name;
        EXPECT_EQ(placed.groupRung, each.expectedRung) << each.name;
    }
}

TEST(TabRowLayout, theDoorEndsTwelvePointsBeforeTheTrailingEdgeWithOrWithoutAGroup) {
    const QRectF bounds(10, 0, 400, 37);
    for (const std::optional<TabRowLayout::Group>& tabs :
         std::vector<std::optional<TabRowLayout::Group>>{group(250, 220), std::nullopt}) {
        const TabRowLayout::Placement placed = TabRowLayout::place(bounds, tabs, QSizeF(40, 20));
        ASSERT_TRUE(placed.door);
        // The door starts at 358 and is centred vertically: (37 - 20) / 2 = 8.5.
        EXPECT_EQ(*placed.door, QRectF(10 + 400 - 12 - 40, 8.5, 40, 20));
        EXPECT_EQ(placed.group.has_value(), tabs.has_value());
    }
    EXPECT_FALSE(TabRowLayout::place(bounds, group(250, 220), std::nullopt).door);
}

TEST(TabRowLayout, sizesToTheProposalOrToTheGroupWithTheDoorsRoomOnBothSides) {
    const QSizeF door(40, 30);
    // Both proposed lengths are finite, so they are returned as they are, even though the
    // comfortable group with its door would need 370.
    EXPECT_EQ(TabRowLayout::sizeThatFits(320, 37, group(250, 220), door), QSizeF(320, 37));
    // Without a proposal the width is the comfortable group plus (40 + 20) * 2, and the height is
    // the taller of group and door, here the door's 30.
    EXPECT_EQ(TabRowLayout::sizeThatFits(std::nullopt, std::nullopt, group(250, 220), door), QSizeF(250 + 120, 30));
    // An infinite width counts as no proposal. Without a door the room on both sides shrinks to 20
    // each, which gives 290.
    EXPECT_EQ(TabRowLayout::sizeThatFits(std::numeric_limits<double>::infinity(), std::nullopt, group(250, 220),
                                         std::nullopt),
              QSizeF(250 + 40, 28));
    // With neither group nor door the reserve of 40 remains and the height is zero.
    EXPECT_EQ(TabRowLayout::sizeThatFits(std::nullopt, std::nullopt, std::nullopt, std::nullopt), QSizeF(40, 0));
}
