/*
 * Checks how the panel picks a screen, how tall and wide it takes the notch to be, and how a
 * screen layout is turned into a signature and a key. The selection and measuring tests feed
 * hand-built PanelScreen values to ScreenDetector, mostly as tables of cases; the last test reads
 * the real desktop through Qt. Settings are an input that the calls do not show: topBarHeight and
 * PanelScreenKey read the notch mode and custom height from storage, so tests that depend on them
 * hold a TemporarySettings while they run.
 */
#include "Torvel/Panel/Screens/PanelScreen.h"
#include "Torvel/Panel/Screens/PanelScreenKey.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "Support/TemporarySettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <limits>

namespace torvel {
namespace {

using ScreenDetector::Candidate;

// The menu bar is expressed only as the gap between the two top edges: a height of 24 moves the
// top of visibleFrame down by 24 and leaves its other edges on the frame.
PanelScreen screenAt(QRectF frame, double menuBarHeight = 0) {
    PanelScreen screen;
    screen.frame = frame;
    screen.visibleFrame = frame.adjusted(0, menuBarHeight, 0, 0);
    return screen;
}

// The safe area (37) is taller than the menu bar (24) on purpose, so a test can tell which of the
// two a height came from. A width of 0 leaves that auxiliary area as PanelScreen initialises it,
// which stands for an area that was not reported.
PanelScreen notched(QRectF frame, double leftWidth, double rightWidth) {
    PanelScreen screen = screenAt(frame, 24);
    screen.safeAreaTop = 37;
    if (leftWidth > 0) screen.auxiliaryTopLeftArea = QRectF(frame.left(), frame.top(), leftWidth, 37);
    if (rightWidth > 0) screen.auxiliaryTopRightArea = QRectF(frame.right() - rightWidth, frame.top(), rightWidth, 37);
    return screen;
}

// In a Candidate the second value marks a notched screen and the third the main screen. An empty
// expected value means there is no screen to choose.
TEST(ScreenDetector, autoPreferredIndexFollowsTheActiveWindowThenNotchThenMainScreen) {
    // Two screens side by side with a 100 point gap between them.
    const QRectF left(0, 0, 1000, 800);
    const QRectF right(1100, 0, 1000, 800);
    struct Case {
        const char* name;
        std::vector<Candidate> candidates;
        std::optional<QRectF> bounds;
        std::optional<std::size_t> expected;
    };
    // The bounds are chosen by their middle. 1000 + 200 / 2 = 1100 is exactly the right screen's
    // left edge. 940 to 1200 has its middle at 1070, inside the gap, and overlaps the left screen
    // by 60 and the right by 100, so index 1 wins although the left one has the notch. 950 to 1150
    // overlaps both by 50, and the tie goes to index 0.
    const std::vector<Case> cases{
        {"no screens", {}, QRectF(0, 0, 10, 10), std::nullopt},
        {"window middle on the second screen", {{left, true, true}, {right, false, false}}, QRectF(1500, 100, 200, 200), 1},
        {"middle exactly on a screen's left edge belongs to it", {{left}, {right}}, QRectF(1000, 100, 200, 200), 1},
        {"middle in the gap goes to the most overlapped screen",
         {{left, true, false}, {right}},
         QRectF(940, 100, 260, 100), 1},
        {"equal overlaps go to the earlier screen", {{left}, {right, true, false}}, QRectF(950, 100, 200, 100), 0},
        {"window off every screen falls back to the notch", {{left, false, true}, {right, true, false}},
         QRectF(5000, 5000, 100, 100), 1},
        {"no window: first notched screen", {{left}, {right, true, false}}, std::nullopt, 1},
        {"no window, no notch: the main screen", {{left}, {right, false, true}}, std::nullopt, 1},
        {"no window, no notch, no main: the first", {{left}, {right}}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenDetector::autoPreferredIndex(c.candidates, c.bounds), c.expected) << c.name;
    }
}

// The second argument is the main screen's index and the third the active window's bounds. With no
// screens the result is a default PanelScreen rather than nothing. In the last call the window's
// middle, x = 2200, lies on the second screen, which outweighs main index 0.
TEST(ScreenDetector, preferredAlwaysGivesAScreen) {
    const PanelScreen first = screenAt(QRectF(0, 0, 1440, 900));
    const PanelScreen second = screenAt(QRectF(1440, 0, 1920, 1080));
    EXPECT_EQ(ScreenDetector::preferred({}, std::nullopt, std::nullopt), PanelScreen{});
    EXPECT_EQ(ScreenDetector::preferred({first, second}, 1, std::nullopt), second);
    EXPECT_EQ(ScreenDetector::preferred({first, second}, std::nullopt, std::nullopt), first);
    EXPECT_EQ(ScreenDetector::preferred({first, second}, 0, QRectF(2000, 200, 400, 300)), second);
}

TEST(ScreenDetector, notchWidthIsTheGapBetweenTheAuxiliaryAreasOrAShareOfTheWidth) {
    struct Case {
        PanelScreen screen;
        double expected;
    };
    // Without auxiliary areas the width is a share of the screen within limits: 1600 gives 224,
    // which is 14 percent, while the same share of 1024 (about 143) comes out as 160 and that of
    // 1920 (about 269) as 240. With both areas it is what they leave free: 1512 - 660 - 667 = 185.
    // With the left one alone it is 1512 - 660 = 852.
    const std::vector<Case> cases{
        {screenAt(QRectF(0, 0, 1024, 768)), 160},
        {screenAt(QRectF(0, 0, 1600, 900)), 224},
        {screenAt(QRectF(0, 0, 1920, 1080)), 240},
        {notched(QRectF(0, 0, 1512, 982), 660, 667), 185},
        // One reported area: the missing one counts as nothing.
        {notched(QRectF(0, 0, 1512, 982), 660, 0), 852},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ScreenDetector::notchWidth(c.screen), c.expected) << c.screen.frame.width();
    }
}

TEST(ScreenDetector, topBarHeightFollowsTheNotchHeightMode) {
    const PanelScreen withNotch = notched(QRectF(0, 0, 1512, 982), 660, 667);
    const PanelScreen withTopPanel = screenAt(QRectF(0, 0, 1920, 1080), 27);
    const PanelScreen bare = screenAt(QRectF(1920, 0, 1920, 1080), 4);
    const PanelScreen mainWithPanel = screenAt(QRectF(0, 0, 1440, 900), 32);

    struct Case {
        const char* name;
        std::optional<std::string> mode;
        std::optional<double> custom;
        PanelScreen screen;
        std::optional<PanelScreen> main;
        double expected;
    };
    // A custom height is kept between 15 and 60, but 0, a negative or a missing value gives 37
    // instead of the lower limit. In menu bar mode a band of 4 is too thin to use, so the main
    // screen's band (32) is taken, and 25 when that is thin too or there is no main screen.
    const std::vector<Case> cases{
        {"nothing stored matches the notch", std::nullopt, std::nullopt, withNotch, std::nullopt, 37},
        {"match notch without a notch takes the top panel", "matchNotch", std::nullopt, withTopPanel, std::nullopt, 27},
        {"match menu bar ignores the safe area", "matchMenuBar", std::nullopt, withNotch, std::nullopt, 24},
        {"thin band takes the main screen's", "matchMenuBar", std::nullopt, bare, mainWithPanel, 32},
        {"thin band with a bare main screen", "matchMenuBar", std::nullopt, bare, bare, 25},
        {"thin band without a main screen", "matchMenuBar", std::nullopt, bare, std::nullopt, 25},
        {"letter case matters", "MatchMenuBar", std::nullopt, withNotch, std::nullopt, 37},
        {"unknown mode matches the notch", "tall", std::nullopt, withNotch, std::nullopt, 37},
        {"custom height", "custom", 44, withTopPanel, std::nullopt, 44},
        {"custom 0 is the default height", "custom", 0, withTopPanel, std::nullopt, 37},
        {"custom below 0 is the default height", "custom", -3, withTopPanel, std::nullopt, 37},
        {"custom 100 is capped", "custom", 100, withTopPanel, std::nullopt, 60},
        {"custom 10 is raised", "custom", 10, withTopPanel, std::nullopt, 15},
        {"custom with nothing stored", "custom", std::nullopt, withTopPanel, std::nullopt, 37},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so a mode or height stored by one row cannot leak into a
        // later row that stores nothing.
        testing::TemporarySettings settings;
        if (c.mode) settings.defaults->set(*c.mode, "notchHeightMode");
        if (c.custom) settings.defaults->set(*c.custom, "customNotchHeight");
        EXPECT_DOUBLE_EQ(ScreenDetector::topBarHeight(c.screen, c.main), c.expected) << c.name;
    }
}

// 50 would be a valid custom height as a number, so getting 37 shows that the text is not
// converted.
TEST(ScreenDetector, customHeightStoredAsTextCountsAsTheDefault) {
    testing::TemporarySettings settings;
    settings.defaults->set("custom", "notchHeightMode");
    settings.defaults->set("50", "customNotchHeight");
    EXPECT_DOUBLE_EQ(ScreenDetector::topBarHeight(screenAt(QRectF(0, 0, 800, 600)), std::nullopt), 37);
}

TEST(ScreenDetector, signatureIsTheWholePointFrame) {
    struct Case {
        QRectF frame;
        std::string expected;
    };
    // Fractions are rounded outwards edge by edge, not size by size. A left edge of 0.5 with width
    // 100 spans 0.5 to 100.5, which becomes 0 to 101. In the last row x spans -0.5 to 9.5 and
    // becomes -1 to 10, and y spans -10.25 to -0.25 and becomes -11 to 0, so both sizes grow to
    // 11.
    const std::vector<Case> cases{
        {QRectF(0, 0, 1512, 982), "0:0:1512:982"},
        {QRectF(-1920, 0, 1920, 1080), "-1920:0:1920:1080"},
        {QRectF(0.5, 0, 100, 50), "0:0:101:50"},
        {QRectF(-0.5, -10.25, 10, 10), "-1:-11:11:11"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenDetector::signature(screenAt(c.frame)), c.expected);
}

TEST(ScreenDetector, screenMatchingFindsTheFirstScreenWithTheSignature) {
    PanelScreen first = screenAt(QRectF(0, 0, 1440, 900));
    first.name = "first";
    // The twin has the same frame and therefore the same signature; only its name differs. It
    // stands after first in the list, so a search that kept the last match would return it.
    PanelScreen twin = first;
    twin.name = "twin";
    const PanelScreen other = screenAt(QRectF(1440, 0, 1920, 1080));
    const std::vector<PanelScreen> screens{other, first, twin};
    EXPECT_EQ(ScreenDetector::screen("0:0:1440:900", screens), first);
    EXPECT_EQ(ScreenDetector::screen("1440:0:1920:1080", screens), other);
    EXPECT_EQ(ScreenDetector::screen("0:0:1440:901", screens), std::nullopt);
    EXPECT_EQ(ScreenDetector::screen("0:0:1440:900", {}), std::nullopt);
}

TEST(PanelScreenKey, changesWithEveryScreenFactAndNotchSetting) {
    testing::TemporarySettings settings;
    const PanelScreen main = screenAt(QRectF(0, 0, 1440, 900), 27);
    const PanelScreen side = screenAt(QRectF(1440, 0, 1920, 1080));
    // The base key is taken before anything is stored. The settings are changed only at the end of
    // the test, because a stored value would make the later keys differ whatever the screens were.
    const PanelScreenKey base = PanelScreenKey::of({main, side});
    EXPECT_EQ(base.notchHeightMode, "matchNotch");
    EXPECT_EQ(PanelScreenKey::of({main, side}), base);

    struct Case {
        const char* name;
        std::vector<PanelScreen> screens;
    };
    // Applies one change to a copy of main, so a differing key can be put down to that one fact.
    // The side screen stays as it is.
    auto changed = [&](auto change) {
        PanelScreen screen = main;
        change(screen);
        return std::vector<PanelScreen>{screen, side};
    };
    const std::vector<Case> cases{
        {"a screen removed", {main}},
        {"screens reordered", {side, main}},
        {"moved", changed([](PanelScreen& s) { s.frame.moveLeft(10); s.visibleFrame.moveLeft(10); })},
        {"menu bar height", changed([](PanelScreen& s) { s.visibleFrame.setTop(30); })},
        {"safe area", changed([](PanelScreen& s) { s.safeAreaTop = 1; })},
        {"auxiliary area", changed([](PanelScreen& s) { s.auxiliaryTopLeftArea = QRectF(0, 0, 600, 32); })},
        {"scale", changed([](PanelScreen& s) { s.backingScaleFactor = 2; })},
        {"display id", changed([](PanelScreen& s) { s.id = 7; })},
    };
    for (const Case& c : cases) EXPECT_NE(PanelScreenKey::of(c.screens), base) << c.name;

    // A name alone is not part of the layout.
    EXPECT_EQ(PanelScreenKey::of(changed([](PanelScreen& s) { s.name = "renamed"; })), base);

    // The custom height counts even while the mode is not "custom".
    settings.defaults->set(41.0, "customNotchHeight");
    EXPECT_NE(PanelScreenKey::of({main, side}), base);
    // The second settings check compares with this key, not with base: base already differs
    // through the stored height and would hide a mode that was ignored.
    const PanelScreenKey withHeight = PanelScreenKey::of({main, side});
    settings.defaults->set("matchMenuBar", "notchHeightMode");
    EXPECT_NE(PanelScreenKey::of({main, side}), withHeight);
}

TEST(PanelScreen, readsTheDesktopScreensInOrder) {
    testing::TemporarySettings settings;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const std::vector<PanelScreen> current = currentScreens();
    // Has to stop the test on a mismatch, since the loop indexes both lists with the same index.
    ASSERT_EQ(current.size(), static_cast<std::size_t>(screens.size()));
    for (qsizetype index = 0; index < screens.size(); ++index) {
        const PanelScreen& screen = current[static_cast<std::size_t>(index)];
        // Ids count from 1 in Qt's screen order, so the screen at index 0 has id 1.
        EXPECT_EQ(screen.id, static_cast<std::uint32_t>(index + 1));
        EXPECT_EQ(screen.frame, QRectF(screens[index]->geometry()));
        EXPECT_EQ(screen.visibleFrame, QRectF(screens[index]->availableGeometry()));
        EXPECT_FALSE(screen.hasNotch());
        EXPECT_EQ(screen.name, screens[index]->name().toStdString());
    }
    // A desktop without screens has no main screen to report, so the check applies only when Qt
    // lists at least one.
    if (!screens.isEmpty()) {
        EXPECT_TRUE(currentMainScreenIndex().has_value());
    }
    EXPECT_EQ(PanelScreenKey::current(), PanelScreenKey::of(current));
}

} // namespace
} // namespace torvel
