/*
 * Checks where the panel goes and how large it is: which screen is chosen, the width and height,
 * then the frame that hangs from the top edge and may slide sideways. Size comes from the screen,
 * the card limit, the list column and a charge for the fixed parts; the frame then takes that
 * size, a drag offset and a callback that reports occupied menu bar ranges. Coordinates here count
 * downwards, so a screen's top is its smallest y. Most cases share one 1440-point screen and a
 * 620-point panel, which makes 410 the centred left edge.
 */
#include "Torvel/Panel/Screens/PanelFrameGeometry.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"

#include <gtest/gtest.h>

#include <limits>

namespace torvel {
namespace {

using MenuBarIconAvoidance::Range;
using PanelFrameGeometry::panelFrame;

// The visible frame is the full frame less a top and a bottom strip. Both are kept because the
// panel starts at the full frame's top but must end at the visible frame's bottom.
PanelScreen screenAt(QRectF frame, double topPanel = 0, double bottomPanel = 0) {
    PanelScreen screen;
    screen.frame = frame;
    screen.visibleFrame = frame.adjusted(0, topPanel, 0, -bottomPanel);
    return screen;
}

// A 1,440 × 900 screen at the global origin: the centred 620-point panel spans 410 to 1030.
const PanelScreen wide = screenAt(QRectF(0, 0, 1440, 900), 25);
const QSizeF panel(620, 400);

// The callback owns its copy of the ranges, so it stays valid after the argument is gone.
PanelFrameGeometry::OccupiedRanges icons(std::vector<Range> ranges) {
    return [ranges] { return ranges; };
}

// Dragging off, a zero offset and avoidance on: the combination in which icons can move the panel.
double leftOf(const PanelScreen& screen, std::vector<Range> ranges, QSizeF size = panel) {
    return panelFrame(screen, size, false, 0, true, icons(std::move(ranges))).left();
}

TEST(PanelFrameGeometry, chosenScreenIndexHonoursOnlyAnExistingScreen) {
    const std::vector<PanelScreen> screens{wide, screenAt(QRectF(1440, 0, 1920, 1080))};
    struct Case {
        const char* choice;
        std::optional<std::size_t> expected;
    };
    // Only the exact lower-case prefix followed by nothing but the digits of a listed index picks
    // that screen. A missing, negative, partly numeric, too large or overflowing number ends at 0,
    // the index passed as third argument.
    const std::vector<Case> cases{
        {"auto", 0},      {"screen_1", 1},  {"screen_0", 0},  {"screen_2", 0}, {"screen_-1", 0},
        {"screen_", 0},   {"screen_x", 0},  {"screen_1x", 0}, {"", 0},         {"Screen_1", 0},
        {"screen_99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelFrameGeometry::chosenScreenIndex(c.choice, screens, 0), c.expected) << c.choice;
    }
    EXPECT_EQ(PanelFrameGeometry::chosenScreenIndex("screen_0", {}, std::nullopt), std::nullopt);
}

// A 600-point screen gives 600 − 40 = 560, while a wide one keeps the full 620.
TEST(PanelFrameGeometry, panelWidthLeavesAMarginOnNarrowScreens) {
    EXPECT_DOUBLE_EQ(PanelFrameGeometry::panelSize(wide, 32, 5, {}, 32.5).size.width(), 620);
    EXPECT_DOUBLE_EQ(PanelFrameGeometry::panelSize(screenAt(QRectF(0, 0, 600, 800)), 32, 5, {}, 32.5).size.width(),
                     560);
}

TEST(PanelFrameGeometry, panelHeightComesFromCardsColumnAndChrome) {
    // The screen's top band is 32, so the top chrome is 32.5; a charge of 32.5 adds nothing below it.
    const PanelScreen tall = screenAt(QRectF(0, 0, 1440, 2000), 25);
    struct Case {
        const char* name;
        PanelScreen screen;
        std::int64_t maxVisible;
        PanelListColumn column;
        double chromeCharge;
        double expectedHeight;
    };
    // Height is the charge plus the larger of the card budget and the list column, held to at
    // least 300 and then to the usable height. Cards count 76 each and never fewer than two: 2 ×
    // 76 = 152. The first two rows use a charge of 200.5 so that 352.5 clears the least height and
    // the two-card minimum shows. The column's parts add up, as in 30 + 100 + 20 + 10 + 80 = 240,
    // with the second part capped at 263 unless the flag is set.
    const std::vector<Case> cases{
        {"no cards shown still budgets two", tall, 0, {}, 200.5, 200.5 + 152},
        {"one card budgets two", tall, 1, {}, 200.5, 200.5 + 152},
        {"the least height", tall, 2, {}, 32.5, 300},
        {"five cards", tall, 5, {}, 32.5, 32.5 + 380},
        {"a taller column wins over the cards", tall, 2, {30, 100, 20, 10, 80, false}, 100.5, 100.5 + 240},
        {"plate capped at 263", tall, 2, {0, 400, 0, 0, 0, false}, 100.5, 100.5 + 263},
        {"plate held inline is not capped", tall, 2, {0, 400, 0, 0, 0, true}, 100.5, 100.5 + 400},
        {"usage footer and undo row in the charge", tall, 5, {}, 32.5 + 40 + 24, 32.5 + 64 + 380},
        {"the usable height caps the panel", wide, 5, {0, 2000, 0, 0, 0, true}, 32.5, 900},
        {"a tiny screen is lower than the least height", screenAt(QRectF(0, 0, 400, 250)), 5, {}, 32.5, 250},
    };
    for (const Case& c : cases) {
        const PanelFrameGeometry::PanelSize size =
            PanelFrameGeometry::panelSize(c.screen, 32, c.maxVisible, c.column, c.chromeCharge);
        EXPECT_DOUBLE_EQ(size.size.height(), c.expectedHeight) << c.name;
        // The top chrome depends on the band alone and stays 32.5 whatever the charge.
        EXPECT_DOUBLE_EQ(size.topChrome, 32.5) << c.name;
    }
}

TEST(PanelFrameGeometry, usableHeightRunsFromTheTopEdgeToTheBottomOfTheVisibleFrame) {
    // A second screen below the first, with a top panel of 27 and a bottom dock of 48.
    const PanelScreen lower = screenAt(QRectF(0, 900, 1920, 1080), 27, 48);
    // The visible bottom is 900 + 1080 − 48 = 1932, and 1932 − 900 = 1032. The top strip of 27
    // isn't taken off, because the panel covers it.
    EXPECT_DOUBLE_EQ(PanelFrameGeometry::panelSize(lower, 27, 5, {}, 27.5).usable, 1032);
    EXPECT_DOUBLE_EQ(PanelFrameGeometry::panelSize(wide, 25, 5, {}, 25.5).usable, 900);
}

TEST(PanelFrameGeometry, panelSizeTellsTheBudgetOnlyWhatChanged) {
    PanelHeightBudget budget;
    // Both values are set before the counters are connected, so the counts reflect only what the
    // size calls change.
    budget.setUsageNaturalHeight(40);
    budget.setListColumn({0, 500, 0, 0, 0, false});
    int usableChanges = 0;
    int topChromeChanges = 0;
    QObject::connect(&budget, &PanelHeightBudget::usableChanged, [&] { ++usableChanges; });
    QObject::connect(&budget, &PanelHeightBudget::topChromeChanged, [&] { ++topChromeChanges; });

    const PanelScreen tall = screenAt(QRectF(0, 0, 1440, 2000));
    const auto size = PanelFrameGeometry::panelSize(tall, 32, 2, budget, {true});
    // top chrome 32.5 + usage 40 + undo 24 + the capped plate.
    EXPECT_DOUBLE_EQ(size.size.height(), 32.5 + 64 + 263);
    EXPECT_EQ(budget.usable(), std::optional<double>(2000));
    EXPECT_DOUBLE_EQ(budget.topChrome(), 32.5);
    // The same inputs again must not signal, or listeners would lay out anew on each call.
    PanelFrameGeometry::panelSize(tall, 32, 2, budget, {true});
    EXPECT_EQ(usableChanges, 1);
    EXPECT_EQ(topChromeChanges, 1);
    // A band of 24 changes the top chrome but leaves the usable 2000 as it was, so only one
    // counter moves.
    PanelFrameGeometry::panelSize(tall, 24, 2, budget, {});
    EXPECT_EQ(usableChanges, 1);
    EXPECT_EQ(topChromeChanges, 2);
}

TEST(PanelFrameGeometry, panelHangsCentredFromTheTopEdge) {
    // Centred, the left edge is 1440 + (1920 − 620) / 2 = 2090. The top is the full frame's 300,
    // not the visible frame's 327.
    const PanelScreen lowerRight = screenAt(QRectF(1440, 300, 1920, 1080), 27);
    EXPECT_EQ(panelFrame(wide, panel, false, 0, false, nullptr), QRectF(410, 0, 620, 400));
    EXPECT_EQ(panelFrame(lowerRight, panel, false, 0, false, nullptr), QRectF(2090, 300, 620, 400));
}

TEST(PanelFrameGeometry, horizontalOffsetAppliesOnlyWithDraggingAndStaysOnScreen) {
    struct Case {
        bool allowDrag;
        double offset;
        double expectedLeft;
    };
    // The offset adds to the centred 410 and the result is clamped between 0 and 1440 − 620 = 820.
    const std::vector<Case> cases{
        {false, 300, 410}, {true, 300, 710}, {true, -200, 210}, {true, 5000, 820}, {true, -5000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(panelFrame(wide, panel, c.allowDrag, c.offset, false, nullptr).left(), c.expectedLeft)
            << c.allowDrag << " " << c.offset;
    }
}

TEST(PanelFrameGeometry, dodgesMenuBarIconsToTheNearestFreePlace) {
    struct Case {
        const char* name;
        std::vector<Range> ranges;
        double expectedLeft;
    };
    // Each blocking range offers two places, 8 points clear on its left or its right. For 690–740
    // these are 62 and 748, moves of 348 and 338, so the right one wins. For 710–730 both moves
    // are 328, and the left place, tried first, is kept.
    const std::vector<Case> cases{
        {"no icons", {}, 410},
        {"icons clear of the panel", {{1100, 1400}}, 410},
        {"icons touching the right edge count", {{1030, 1100}}, 1030 - 8 - 620},
        {"icons under the right part: move left of them", {{1000, 1200}}, 1000 - 8 - 620},
        {"icons under the left part: move right of them", {{300, 420}}, 428},
        {"the nearer side wins", {{690, 740}}, 748},
        {"equal moves: the earlier candidate", {{710, 730}}, 82},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leftOf(wide, c.ranges), c.expectedLeft) << c.name;
}

TEST(PanelFrameGeometry, keepsCentredWhenNoDodgeIsAllowed) {
    struct Case {
        const char* name;
        std::vector<Range> ranges;
    };
    // For 500–900 the left place is −128 and the right one would end at 1528, past 1440. In the
    // last row the places span 62–682 and 748–1368, which run into 40–70 and 1360–1400. The panel
    // then stays centred over the icons.
    const std::vector<Case> cases{
        {"both sides off screen", {{500, 900}}},
        // Right of them fits on screen but is 398 points away, over a quarter of the width (360).
        {"a move over a quarter of the width", {{100, 800}}},
        // Each side of the middle icons would cover the outer ones.
        {"candidates that cover other icons", {{40, 70}, {690, 740}, {1360, 1400}}},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leftOf(wide, c.ranges), 410) << c.name;
}

TEST(PanelFrameGeometry, iconAvoidanceIsOffWithAnOffsetTheSettingOrANotch) {
    const std::vector<Range> underPanel{{1000, 1200}};
    int asked = 0;
    // Counting the calls shows that the window list isn't even consulted when avoidance is off,
    // which the returned position alone couldn't prove.
    const PanelFrameGeometry::OccupiedRanges counting = [&] {
        ++asked;
        return underPanel;
    };
    PanelScreen notchedScreen = wide;
    // A top-left area beside the camera housing is what marks a screen as notched here.
    notchedScreen.auxiliaryTopLeftArea = QRectF(0, 0, 600, 32);
    EXPECT_DOUBLE_EQ(panelFrame(wide, panel, true, 10, true, counting).left(), 420);
    EXPECT_DOUBLE_EQ(panelFrame(wide, panel, false, 0, false, counting).left(), 410);
    EXPECT_DOUBLE_EQ(panelFrame(notchedScreen, panel, false, 0, true, counting).left(), 410);
    EXPECT_EQ(asked, 0);
    // A stored offset while dragging is off leaves avoidance on.
    EXPECT_DOUBLE_EQ(panelFrame(wide, panel, false, 10, true, counting).left(), 372);
    EXPECT_EQ(asked, 1);
}

TEST(PanelFrameGeometry, repinsOnlyVerticalDriftOverHalfAPoint) {
    const PanelScreen lower = screenAt(QRectF(0, 900, 1920, 1080));
    struct Case {
        double top;
        bool expected;
    };
    // The limit is strict: a drift of exactly 0.5 either way is left alone, while 0.51 and 0.6 are
    // corrected. Only the top is passed in, so a sideways shift can't trigger a repin.
    const std::vector<Case> cases{{900, false}, {900.5, false}, {899.5, false}, {900.51, true}, {899.4, true},
                                  {0, true}};
    for (const Case& c : cases) EXPECT_EQ(PanelFrameGeometry::needsRepin(c.top, lower), c.expected) << c.top;
}

} // namespace
} // namespace torvel
