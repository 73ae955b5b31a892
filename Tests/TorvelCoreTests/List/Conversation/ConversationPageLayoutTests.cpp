/*
 * Checks the arithmetic that keeps a conversation page from cutting through a line of text, and
 * the timing and sizes of the well that unrolls beside it. Line pitch feeds the page plan and the
 * tail window, which both align their edges to whole lines.
 */
#include "TorvelCore/List/Conversation/ConversationPageLayout.h"
#include "TorvelCore/List/Conversation/WellReveal.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::ConversationPageLayout;

TEST(ConversationPageLayout, derivesTheLinePitchFromSingleLineHeights) {
    struct Case {
        std::vector<double> singles;
        double pitch;
    };
    // Heights of 1 or less are ignored, and 16 stands in when nothing usable is left. A tall
    // single is taken as several lines of about 16: 24 gives two of 12, and 40 gives three of
    // 13.33. With 30 and 18 the smaller one decides.
    for (const Case& c : std::vector<Case>{{{}, 16}, {{1, 0.5}, 16}, {{20}, 20}, {{23}, 23}, {{24}, 12}, {{40}, 40.0 / 3}, {{48}, 16}, {{30, 18}, 18}}) {
        EXPECT_DOUBLE_EQ(linePitch(c.singles), c.pitch) << c.singles.size();
    }
}

TEST(ConversationPageLayout, cutsThePageOnALineBoundary) {
    struct Case {
        const char* name;
        std::vector<double> heights;
        Plan plan;
    };
    // The total is padded so that the top of the last 128 points meets a line or row edge. Rows of
    // 50 and 100 with a gap of 8 end at 158, so that top would be at 30, inside the first row; its
    // three lines break at 33.33, so 3.33 is added. Shorter pages are filled up to 128.
    const std::vector<Case> cases{
        {"inside the first row", {50, 100}, {{0, 58}, 158 + 100.0 / 3 - 30}},
        {"at the first row's bottom", {30, 30, 30, 30}, {{0, 38, 76, 114}, 158}},
        {"in the gap", {60, 125}, {{0, 68}, 193 + (68 - 65)}},
        {"fits exactly", {60, 60}, {{0, 68}, 128}},
        {"short", {20}, {{0}, 128}},
        {"empty", {}, {{}, 128}},
    };
    for (const Case& c : cases) {
        const Plan planned = plan(c.heights, std::vector<double>(c.heights.size(), 16), 8, 128);
        EXPECT_EQ(planned.offsets, c.plan.offsets) << c.name;
        EXPECT_NEAR(planned.total, c.plan.total, 1e-9) << c.name;
    }
}

TEST(ConversationPageLayout, tailWindowShowsTheLastWholeLines) {
    // Six lines of 16 make 96, so text of 100 is shifted up by 4, and the last value is half a
    // pitch. When the text fits, both are zero. Without a line limit the height cap decides: 128
    // holds seven lines of 17, or 119.
    EXPECT_EQ(tail({6, 128}, 100, 16, 0.5), (Tail{96, -4, 8}));
    EXPECT_EQ(tail({6, 128}, 48, 16, 0.5), (Tail{48, 0, 0}));
    EXPECT_EQ(tail({std::nullopt, 128}, 500, 17, 0.5).height, 119);
    EXPECT_EQ(tail({std::nullopt, 128}, 500, 200, 0.5).height, 200);
    EXPECT_EQ(tail({std::nullopt, 128}, 150, 200, 0.5).height, 150);
    EXPECT_EQ(tail({0, 128}, 100, 16, 0.5).height, 16) << "at least one line";
}

TEST(WellReveal, unrollsAlongTheCurveAndSizesTheDrawer) {
    const TimePoint start = timePointFromSecondsSince1970(1000);
    EXPECT_EQ(WellReveal::progress(0), 0);
    EXPECT_NEAR(WellReveal::progress(0.4), 0.9966, 1e-4);
    EXPECT_LT(WellReveal::progress(10), 1.0 + 1e-12);
    const WellReveal::Run closing{start, 0.6, 0};
    EXPECT_DOUBLE_EQ(WellReveal::value(closing, start), 0.6);
    EXPECT_LT(WellReveal::value(closing, start + std::chrono::milliseconds(100)), 0.6);

    // The full drawer is 143: a strip of 3 and a body of 140. Progress is clamped to 0 through 1,
    // and the strip fills before the body gets any height, so 0.02 gives 2.86, all of it strip.
    EXPECT_EQ(WellReveal::drawer(1.2), (WellReveal::Drawer{143, 3, 140}));
    EXPECT_NEAR(WellReveal::drawer(0.02).total, 2.86, 1e-9);
    EXPECT_NEAR(WellReveal::drawer(0.02).strip, 2.86, 1e-9);
    EXPECT_EQ(WellReveal::drawer(0.02).body, 0);
    EXPECT_EQ(WellReveal::drawer(0.5), (WellReveal::Drawer{71.5, 3, 68.5}));
    EXPECT_EQ(WellReveal::drawer(-0.1), (WellReveal::Drawer{}));
}
