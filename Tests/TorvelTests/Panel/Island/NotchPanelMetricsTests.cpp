/*
 * Checks the island's width and height arithmetic as plain functions, with no view, store or clock
 * involved. A test fills a Screen, an Island and a PillDisplay by hand and compares the result
 * with a sum written out from its parts. Text widths come from tenPerCharacter, so a text's share
 * of a width can be found by counting characters. The last test turns to how a window's height is
 * split between a card and the footer under it.
 */
#include "Torvel/Panel/Island/NotchPanelMetrics.h"
#include "Torvel/Panel/Height/PanelHeightLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace torvel {
namespace {

using namespace NotchPanelMetrics;

// Measures "2 NEED YOU" as 100, ten characters of 10, on any machine and with any font installed.
double tenPerCharacter(const std::string& text) { return 10.0 * static_cast<double>(text.size()); }

Island withSessions() {
    Island island;
    island.bar.hasSessions = true;
    return island;
}

TEST(NotchPanelMetrics, theOpenPanelIs580To620WideAndNeverWiderThanTheScreenMinus40) {
    // The rows fit the gap plus 200, held between 580 and 620 and then cut to the screen minus 40:
    // 450 + 200 falls to 620, 390 + 200 stays 590, and 600 - 40 gives 560.
    const struct {
        double screenWidth;
        double notchW;
        std::int64_t scale;
        double expected;
    } cases[] = {{1440, 200, 100, 580}, {1000, 450, 100, 620}, {1000, 390, 100, 590}, {600, 200, 100, 560}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        EXPECT_DOUBLE_EQ(openPanelWidth(Screen{false, 32, c.notchW, c.screenWidth, c.scale}), c.expected);
    }
}

TEST(NotchPanelMetrics, theWidthScaleIsClampedAndANotchedIslandIsNeverNarrowerThanTheNotch) {
    // Scales are held between 50 and 150 percent: 30 gives 200 * 0.5 = 100 without a notch, which
    // a notch of 200 lifts back to 200.
    const struct {
        bool hasNotch;
        std::int64_t scale;
        double base;
    } cases[] = {{true, 30, 200}, {true, 50, 200}, {true, 150, 300}, {true, 200, 300}, {false, 30, 100}, {false, 120, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_DOUBLE_EQ(collapsedBase(Screen{c.hasNotch, 32, 200, 1440, c.scale}), c.base);
    }
}

TEST(NotchPanelMetrics, panelWidthTakesTheFirstMatchingRule) {
    const Screen plain{false, 38, 200, 1440, 100};
    const Screen notched{true, 38, 200, 1440, 100};
    const PillDisplay quiet;
    const PillDisplay needsYou{std::string("2 NEED YOU"), PillTone::needsYou};

    Island idle;
    EXPECT_DOUBLE_EQ(panelWidth(plain, idle, quiet, tenPerCharacter), 200 + 2 * 37) << "idle island";
    idle.idleHovered = true;
    EXPECT_DOUBLE_EQ(panelWidth(plain, idle, quiet, tenPerCharacter), 200 + 2 * 37 + 176) << "hovered idle island";

    Island hidden;
    hidden.bar.hideWhenNoSession = true;
    // At 20 less than the notch the island's edges stay behind it; without a notch there is
    // nothing to hide behind and the base width of 200 stays.
    EXPECT_DOUBLE_EQ(panelWidth(notched, hidden, quiet, tenPerCharacter), 180) << "hidden behind the notch";
    EXPECT_DOUBLE_EQ(panelWidth(plain, hidden, quiet, tenPerCharacter), 200);

    Island open = withSessions();
    open.surfaceOpen = true;
    EXPECT_DOUBLE_EQ(panelWidth(plain, open, quiet, tenPerCharacter), 580);

    Island closed = withSessions();
    closed.busy = true;
    EXPECT_DOUBLE_EQ(panelWidth(plain, closed, quiet, tenPerCharacter), 200 + 74 + 8 + 0.04 * 1440);
    EXPECT_DOUBLE_EQ(panelWidth(notched, closed, quiet, tenPerCharacter), 200 + 74 + 8 + 126);
    closed.displayedToolStatus = false;
    closed.prehover = true;
    // The tool status gives up its 57.6, prehover adds 7, and the ten-character text takes 100
    // plus 10 more.
    EXPECT_DOUBLE_EQ(panelWidth(plain, closed, needsYou, tenPerCharacter), 200 + 74 + 8 + 7 + 110);

    Island wide = withSessions();
    EXPECT_DOUBLE_EQ(panelWidth(Screen{false, 38, 560, 600, 100}, wide, quiet, tenPerCharacter), 560)
        << "the closed island is never wider than the screen minus 40";
}

TEST(NotchPanelMetrics, aNeedsYouTextKeepsItsRoomWhileTheWidthStaysLit) {
    Island island = withSessions();
    island.pillFarewellText = "1 NEEDS YOU";
    EXPECT_DOUBLE_EQ(needsYouExtra(PillDisplay{std::nullopt, PillTone::needsYou}, island, tenPerCharacter), 0);
    EXPECT_DOUBLE_EQ(needsYouExtra(PillDisplay{}, island, tenPerCharacter), 0);
    island.pillWidthLit = true;
    // Eleven characters measure 110, plus the same 10: the farewell text counts once the width is
    // lit, though the pill itself has no text left.
    EXPECT_DOUBLE_EQ(needsYouExtra(PillDisplay{}, island, tenPerCharacter), 120);
}

TEST(NotchPanelMetrics, wingsNarrowBelowANotchHeightOf33) {
    EXPECT_DOUBLE_EQ(mascotSize(40), 27);
    EXPECT_DOUBLE_EQ(mascotSize(33), 27);
    // Below 33 the size is the height minus 6, which meets the ceiling of 27 exactly at 33, so
    // there is no jump.
    EXPECT_DOUBLE_EQ(mascotSize(30), 24);
}

TEST(NotchPanelMetrics, aMeasuredCardHeightIsRoundedToDevicePixelsAndUnusableOnesAreIgnored) {
    // The height rounds up: 100.2 * 2 = 200.4 becomes 201 pixels, or 100.5 points, so the card's
    // last row is not cut.
    EXPECT_EQ(reportedBriefHeight(100.2, 2, 0), std::optional<double>(100.5));
    // The third argument is the height in use; a report that rounds to the same value yields
    // nothing to apply.
    EXPECT_EQ(reportedBriefHeight(100.5, 2, 100.5), std::nullopt);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0}) {
        EXPECT_EQ(reportedBriefHeight(bad, 1, 50), std::nullopt) << bad;
    }
}

TEST(PanelHeightLayout, theBriefFooterKeepsUpTo56PointsAgainstALongCard) {
    const PanelHeightLayout::Column column;
    const PanelHeightLayout::BriefUsage meters{80, true, false};
    const double cards = PanelHeightLayout::cardBudget(0);
    EXPECT_DOUBLE_EQ(cards, 152) << "0 visible sessions count as two cards";

    // Window 300 (the floor) under a 32.5 top band: 267.5 to share.
    const PanelHeightLayout::Brief longCard = PanelHeightLayout::brief(std::nullopt, 32.5, 0, cards, column, meters, 1000);
    // The footer wants 80 but yields down to 56, which leaves 211.5 for the card.
    EXPECT_DOUBLE_EQ(longCard.viewport, 267.5 - 56);
    EXPECT_DOUBLE_EQ(longCard.footer, 56);

    // 100 + 80 = 180 fits into 267.5, so neither part gives way.
    const PanelHeightLayout::Brief shortCard = PanelHeightLayout::brief(std::nullopt, 32.5, 0, cards, column, meters, 100);
    EXPECT_DOUBLE_EQ(shortCard.viewport, 100);
    EXPECT_DOUBLE_EQ(shortCard.footer, 80);

    const PanelHeightLayout::Brief nothingToShow =
        PanelHeightLayout::brief(200.0, 32.5, 0, cards, column, PanelHeightLayout::BriefUsage{80, false, false}, 1000);
    EXPECT_DOUBLE_EQ(nothingToShow.viewport, 167.5) << "the usable height cuts the window; no usage, no footer";
    EXPECT_DOUBLE_EQ(nothingToShow.footer, 0);
}

} // namespace
} // namespace torvel
