/*
 * Checks how status icons in the menu bar are found from a window list and how their horizontal
 * ranges are joined. Each test builds the list from loosely typed maps, passes it with the primary
 * screen's top edge, the bar thickness and the own process id, and compares the ranges returned
 * for one screen. Window positions count down from the primary screen's top while screen frames
 * count up, so each y is flipped before it is held against the menu bar band. Merging is a
 * separate step with its own test, and the lookup itself neither sorts nor joins.
 */
#include "Torvel/Panel/Screens/MenuBarIconAvoidance.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <limits>

namespace torvel {
namespace {

using MenuBarIconAvoidance::Range;
using MenuBarIconAvoidance::ScreenFrame;
using MenuBarIconAvoidance::WindowServerView;

// Must differ from the 200 that the icon helper uses as owner, or its windows would count as the
// process's own and be skipped.
constexpr std::int64_t ownPid = 777;

// Two screens side by side: a 1440×900 primary with a 24 point menu bar and a 1920×1080 one to
// its right whose top edge is 180 points higher.
const ScreenFrame primaryScreen{0, 1440, 900, 876};
// The fields are left edge, right edge, top edge and visible top, with y counted upwards. This
// screen's top of 1080 is 180 above the primary's 900, so its icons have a y of −180 in the window
// list.
const ScreenFrame rightScreen{1440, 3360, 1080, 1056};

// The arguments are variants so that a test can put text or another wrong type where a number
// belongs.
QVariantMap bounds(QVariant x, QVariant y, QVariant width, QVariant height) {
    return {{"X", x}, {"Y", y}, {"Width", width}, {"Height", height}};
}

QVariantMap window(QVariant layer, QVariant pid, QVariant windowBounds) {
    return {{"layer", layer}, {"ownerPID", pid}, {"bounds", windowBounds}};
}

// A status-icon window of another process; `y` is top-down from the primary screen's top edge.
QVariantMap icon(double x, double y, double width = 30) {
    return window(25, 200, bounds(x, y, width, 24));
}

// The defaults describe the primary screen's normal bar; tests override them to remove the primary
// top or the bar thickness.
std::vector<Range> occupied(const ScreenFrame& screen, QVariant windows, std::optional<double> primaryTop = 900,
                            double thickness = 24) {
    return MenuBarIconAvoidance::occupiedMenuBarRanges(screen, WindowServerView{windows, primaryTop, thickness, ownPid});
}

TEST(MenuBarIconAvoidance, reportsOtherProcessesStatusIconsInTheMenuBarBandInListOrder) {
    const QVariantList windows{icon(1300, 0), icon(1200, 0, 20), icon(100, 0)};
    EXPECT_EQ(occupied(primaryScreen, windows), (std::vector<Range>{{1300, 1330}, {1200, 1220}, {100, 130}}));
}

TEST(MenuBarIconAvoidance, skipsWindowsThatAreNotOtherAppsStatusIcons) {
    struct Case {
        const char* name;
        QVariant window;
    };
    // Types count as well as values: 25.0 is rejected as a layer although it equals 25. For
    // position, the window's top edge decides: a y of −2 puts it at 902, above the band's 901, and
    // 26 puts it at 874, below 875. At x 1440 nothing is left after clipping to this screen.
    const std::vector<Case> cases{
        {"own status item", window(25, static_cast<qlonglong>(ownPid), bounds(1200, 0, 30, 24))},
        {"another layer", window(24, 200, bounds(1200, 0, 30, 24))},
        {"layer as a fraction", window(25.0, 200, bounds(1200, 0, 30, 24))},
        {"layer as text", window("25", 200, bounds(1200, 0, 30, 24))},
        {"no layer", QVariantMap{{"ownerPID", 200}, {"bounds", bounds(1200, 0, 30, 24)}}},
        {"pid as a fraction", window(25, 200.0, bounds(1200, 0, 30, 24))},
        {"pid beyond 32 bits", window(25, static_cast<qlonglong>(std::numeric_limits<std::int32_t>::max()) + 1,
                                      bounds(1200, 0, 30, 24))},
        {"bounds without height", window(25, 200, QVariantMap{{"X", 1200}, {"Y", 0}, {"Width", 30}})},
        {"bounds with text", window(25, 200, bounds("1200", 0, 30, 24))},
        {"bounds not a map", window(25, 200, QVariantList{1200, 0, 30, 24})},
        {"zero width", window(25, 200, bounds(1200, 0, 0, 24))},
        {"negative height", window(25, 200, bounds(1200, 0, 30, -24))},
        {"floating status window further down", icon(1200, 300)},
        {"top edge 2 points above the screen", icon(1200, -2)},
        {"top edge below the band", icon(1200, 26)},
        {"on the other screen only", icon(2000, 0)},
        {"touching the right edge", icon(1440, 0)},
    };
    // Each window is passed alone, so an empty result can only come from the rule named in its
    // row.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_TRUE(occupied(primaryScreen, QVariantList{testCase.window}).empty());
    }
}

TEST(MenuBarIconAvoidance, bandReachesOnePointBeyondTheMenuBarEachWay) {
    // The band runs from 875 (900 − 24 − 1) to 901 in bottom-up coordinates, both ends included.
    const QVariantList windows{icon(10, -1), icon(50, 25), icon(90, 12.5)};
    // The top edges are 901, 875 and 887.5: both limits and a point inside.
    EXPECT_EQ(occupied(primaryScreen, windows), (std::vector<Range>{{10, 40}, {50, 80}, {90, 120}}));

    // A hidden menu bar leaves no visible-frame gap: the bar's own thickness still makes the band.
    const ScreenFrame noVisibleBar{0, 1440, 900, 900};
    EXPECT_EQ(occupied(noVisibleBar, QVariantList{icon(50, 25)}), (std::vector<Range>{{50, 80}}));
    // With neither a gap nor a thickness the band shrinks to 899 to 901, and the icon's top at 875
    // falls outside.
    EXPECT_TRUE(occupied(noVisibleBar, QVariantList{icon(50, 25)}, 900, 0).empty());
}

TEST(MenuBarIconAvoidance, clipsAWindowThatStraddlesTwoScreensToTheScreenAskedAbout) {
    EXPECT_EQ(occupied(primaryScreen, QVariantList{icon(1420, 0, 40)}), (std::vector<Range>{{1420, 1440}}));
    // The y of −180 puts the top edge at 900 + 180 = 1080, level with this screen's top.
    EXPECT_EQ(occupied(rightScreen, QVariantList{icon(1420, -180, 40)}), (std::vector<Range>{{1440, 1460}}));
}

TEST(MenuBarIconAvoidance, unreadableWindowInformationGivesNoRanges) {
    EXPECT_TRUE(occupied(primaryScreen, QVariant()).empty());
    EXPECT_TRUE(occupied(primaryScreen, QString("windows")).empty());
    // One entry that isn't a window map empties the whole answer, including the good icon before
    // it.
    EXPECT_TRUE(occupied(primaryScreen, QVariantList{icon(1200, 0), QString("not a window")}).empty());
    // Without the primary screen's top edge, top-down positions can't be flipped.
    EXPECT_TRUE(occupied(primaryScreen, QVariantList{icon(1200, 0)}, std::nullopt).empty());
}

TEST(MenuBarIconAvoidance, thisDesktopListsNoStatusIconWindows) {
    // Needs a running QGuiApplication; the assert below stops the test before a null screen is
    // dereferenced.
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(MenuBarIconAvoidance::occupiedMenuBarRanges(*screen).empty());
}

TEST(MenuBarIconAvoidance, mergeSortsAndJoinsRangesAtMostEightPointsApart) {
    struct Case {
        const char* name;
        std::vector<Range> input;
        std::vector<Range> merged;
    };
    // Sorting has to come first: the chain becomes 100–120, 125–135, 140–150, whose gaps of 5 join
    // into 100–150. A join keeps the larger end, so the contained range leaves 200 in place and
    // does not shrink it to 130.
    const std::vector<Case> cases{
        {"empty", {}, {}},
        {"gap of 6 merges", {{100, 120}, {126, 140}}, {{100, 140}}},
        {"gap of exactly 8 merges", {{100, 120}, {128, 140}}, {{100, 140}}},
        {"gap of 9 stays apart", {{100, 120}, {129, 140}}, {{100, 120}, {129, 140}}},
        {"contained range", {{100, 200}, {120, 130}}, {{100, 200}}},
        {"unsorted input", {{300, 320}, {100, 120}}, {{100, 120}, {300, 320}}},
        {"chain of near ranges", {{140, 150}, {100, 120}, {125, 135}}, {{100, 150}}},
        {"equal lower bounds", {{100, 110}, {100, 130}}, {{100, 130}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(MenuBarIconAvoidance::mergeRanges(testCase.input), testCase.merged);
    }
}

} // namespace
} // namespace torvel
