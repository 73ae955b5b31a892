/*
 * Checks when a scrolled view is moved back to its bottom edge. The test reports positions through
 * scrolled and asks repin for a new offset; both take the offset, the document height and the clip
 * height, and the bottom is the document height minus the clip height.
 */
#include "TorvelCore/List/BottomAnchor.h"

#include <gtest/gtest.h>

using namespace torvel::SessionListView;

TEST(BottomAnchor, followsGrowthUntilTheReaderScrollsAwayAndAgainOnceTheyReturn) {
    BottomAnchor anchor;
    EXPECT_EQ(anchor.repin(0, 80, 128), std::nullopt) << "a short document stands at offset 0 already";
    EXPECT_EQ(anchor.repin(0, 300, 128), 172.0);
    anchor.scrolled(172, 300, 128);
    EXPECT_EQ(anchor.repin(172, 400, 128), 272.0) << "growth keeps the view at the bottom";
    anchor.scrolled(272, 400, 128);
    EXPECT_EQ(anchor.repin(272.3, 400, 128), std::nullopt) << "half a point is close enough";

    // The bottom is 400 - 128 = 272, so 269 is 3 points short at an unchanged height, which counts
    // as the reader's own scroll.
    anchor.scrolled(269, 400, 128);
    EXPECT_TRUE(anchor.readerScrolledAway());
    EXPECT_EQ(anchor.repin(269, 500, 128), std::nullopt) << "the reader's place is left alone";
    anchor.scrolled(270.5, 500, 128);
    EXPECT_TRUE(anchor.readerScrolledAway()) << "the document grew: that scroll is the geometry's";
    anchor.scrolled(371, 500, 128);
    EXPECT_FALSE(anchor.readerScrolledAway()) << "back within 2 points of the bottom";
    EXPECT_EQ(anchor.repin(371, 600, 128), 472.0);
}

TEST(BottomAnchor, aClipThatShrinksWhilePinnedIsNoReaderScroll) {
    BottomAnchor anchor;
    anchor.repin(0, 300, 128);
    anchor.scrolled(172, 300, 128);
    // The clip shrank from 128 to 60 at the same document height, so the distance to the bottom
    // must not count against the reader. The new bottom is 300 - 60 = 240.
    anchor.scrolled(0, 300, 60);
    EXPECT_FALSE(anchor.readerScrolledAway());
    EXPECT_EQ(anchor.repin(0, 300, 60), 240.0);
}
