/*
 * Samples two looping animations at chosen moments and checks what they would draw. The click
 * timeline maps a progress value straight to pointer, ring, arrow and panel values. The mini
 * animations go in two stages: a time in seconds becomes a phase from 0 up to but not including 1,
 * and the phase becomes a list of shapes. The tests look shapes up by kind, so an absent shape is
 * as much a result as a present one.
 */
#include "TorvelCore/SettingsUI/ClickJumpCollapsePreviewTimeline.h"
#include "TorvelCore/SettingsUI/NotchMiniAnim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace torvel;

namespace {

using Kind = NotchMiniShape::Kind;

std::size_t countOf(const std::vector<NotchMiniShape>& shapes, Kind kind) {
    return static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), [&](const NotchMiniShape& s) { return s.kind == kind; }));
}

// The result points into the given vector and is null when no shape has that kind. Callers
// therefore keep the frame in a named variable for as long as they use the pointer.
const NotchMiniShape* first(const std::vector<NotchMiniShape>& shapes, Kind kind) {
    const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const NotchMiniShape& s) { return s.kind == kind; });
    return found == shapes.end() ? nullptr : &*found;
}

} // namespace

TEST(ClickJumpCollapsePreviewTimeline, followsTheClickThroughTheCollapseAndWrapsWholeLoops) {
    const ClickJumpCollapsePreviewTimeline start{};
    // Negative and NaN progress have no place in the loop and both yield the default-constructed
    // first frame.
    EXPECT_EQ(clickJumpCollapsePreviewTimeline(-0.5), start);
    EXPECT_EQ(clickJumpCollapsePreviewTimeline(std::numeric_limits<double>::quiet_NaN()), start);
    // The fraction left after wrapping 1.29 is not bit for bit 0.29, so the strength and radius
    // are compared with a tolerance.
    const auto wrapped = clickJumpCollapsePreviewTimeline(1.29);
    const auto once = clickJumpCollapsePreviewTimeline(0.29);
    EXPECT_EQ(wrapped.showsClickRing, once.showsClickRing);
    EXPECT_NEAR(wrapped.clickRingStrength, once.clickRingStrength, 1e-9);
    EXPECT_NEAR(wrapped.clickRingRadius, once.clickRingRadius, 1e-9);
    EXPECT_EQ(wrapped.panelOpen, once.panelOpen);

    struct Case {
        double progress;
        double panelOpen;
        double dx;
        bool ring;
        double ringStrength;
        double ringRadius;
        bool arrow;
        double arrowStrength;
    };
    // Through the loop the pointer offset shrinks from 34 to 0, the click lands, the panel closes,
    // the pointer leaves again and the panel reopens. The last row matches the first, so the loop
    // restarts without a jump. While no ring shows, its strength rests at 0 and its radius at 4.
    const std::vector<Case> cases{
        {0.0, 1, 34, false, 0, 4, false, 0},
        {0.04, 1, 17, false, 0, 4, false, 0},
        // Mid-click: the ring at full strength on the open panel, the pointer on the card.
        {0.29, 1, 0, true, 1, 7, false, 0},
        {0.38, 0.6, 0, false, 0, 4, true, 1},
        {0.5, 0, 0, false, 0, 4, false, 0},
        {0.71, 0, 17, false, 0, 4, false, 0},
        {0.865, 0.5, 34, false, 0, 4, false, 0},
        {0.95, 1, 34, false, 0, 4, false, 0},
    };
    for (const Case& c : cases) {
        const auto frame = clickJumpCollapsePreviewTimeline(c.progress);
        EXPECT_NEAR(frame.panelOpen, c.panelOpen, 1e-9) << c.progress;
        EXPECT_NEAR(frame.cursorOffset.dx, c.dx, 1e-9) << c.progress;
        // The pointer travels on a straight line, with dy a fixed 28/34 of dx: an offset of 17
        // across goes with 14 down.
        EXPECT_NEAR(frame.cursorOffset.dy, c.dx * 28 / 34, 1e-9) << c.progress;
        EXPECT_EQ(frame.showsClickRing, c.ring) << c.progress;
        EXPECT_NEAR(frame.clickRingStrength, c.ringStrength, 1e-9) << c.progress;
        EXPECT_NEAR(frame.clickRingRadius, c.ringRadius, 1e-9) << c.progress;
        EXPECT_EQ(frame.showsJumpArrow, c.arrow) << c.progress;
        EXPECT_NEAR(frame.jumpArrowStrength, c.arrowStrength, 1e-9) << c.progress;
        EXPECT_EQ(frame.clickPointY, 16) << c.progress;
    }
}

TEST(NotchMiniAnim, stillFramesShowEachBehaviourHalfway) {
    // Follows the same path as a running animation, from time to phase to shapes, with the
    // animation's own still time in place of the clock.
    const auto still = [](BehaviorAnim animation) {
        return NotchMiniAnim::frame(animation, NotchMiniAnim::phase(animation, NotchMiniAnim::stillTime(animation)));
    };

    const auto fullscreen = still(BehaviorAnim::hideFullscreen);
    ASSERT_NE(first(fullscreen, Kind::glyph), nullptr);
    EXPECT_EQ(first(fullscreen, Kind::glyph)->text, "\u26F6");
    EXPECT_NEAR(first(fullscreen, Kind::glyph)->opacity, 0.5, 1e-9);
    EXPECT_NEAR(first(fullscreen, Kind::cover)->opacity, 0.85, 1e-9);
    // The island is left out of the list altogether here, not drawn with zero opacity.
    EXPECT_EQ(countOf(fullscreen, Kind::island), 0u);

    const auto noSession = still(BehaviorAnim::hideNoSession);
    ASSERT_NE(first(noSession, Kind::island), nullptr);
    EXPECT_NEAR(first(noSession, Kind::island)->opacity, 0.5, 1e-9);
    EXPECT_EQ(countOf(noSession, Kind::light), 0u);

    const auto mouseLeave = still(BehaviorAnim::collapseMouseLeave);
    const NotchMiniShape* island = first(mouseLeave, Kind::island);
    ASSERT_NE(island, nullptr);
    // 28 is the closed width and 64 the open one, so a width strictly between them shows the
    // collapse under way.
    EXPECT_GT(island->width, 28);
    EXPECT_LT(island->width, 64);
    ASSERT_NE(first(mouseLeave, Kind::pointer), nullptr);
    EXPECT_GT(first(mouseLeave, Kind::pointer)->x, NotchMiniAnim::tileWidth / 2 + 2);

    const auto click = still(BehaviorAnim::clickJumpCollapse);
    // The still falls on the click itself: the ring is present while the island keeps its full
    // open size of 64 by 34.
    EXPECT_EQ(countOf(click, Kind::ring), 1u);
    EXPECT_EQ(first(click, Kind::island)->width, 64);
    EXPECT_EQ(first(click, Kind::island)->height, 34);
}

TEST(NotchMiniAnim, drawsTheIslandItsEyesAndLinesByOpenness) {
    // Closed: small eyes centred on the island, no lines.
    const auto closed = NotchMiniAnim::frame(BehaviorAnim::collapseMouseLeave, 0.0);
    const NotchMiniShape* island = first(closed, Kind::island);
    // The left edge 22 plus half of 28 puts the middle at 36. The first eye is centred at 31.75 +
    // 1.25 = 33, three left of it, and at 3.75 + 1.25 = 5, half the island's height.
    EXPECT_EQ((std::vector<double>{island->x, island->y, island->width, island->height, island->cornerRadius}),
              (std::vector<double>{22, 0, 28, 10, 4.5}));
    const NotchMiniShape* eye = first(closed, Kind::eye);
    EXPECT_EQ((std::vector<double>{eye->x, eye->y, eye->width}), (std::vector<double>{31.75, 3.75, 2.5}));
    EXPECT_EQ(countOf(closed, Kind::contentLine), 0u);
    EXPECT_EQ(countOf(closed, Kind::pointer), 0u);

    // Open: big eyes at the top, three lines at full strength.
    const auto open = NotchMiniAnim::frame(BehaviorAnim::collapseMouseLeave, 0.3);
    eye = first(open, Kind::eye);
    // The opened eye is centred at 29.25 + 1.75 = 31, so it has moved from three to five left of
    // the middle at 36.
    EXPECT_EQ((std::vector<double>{eye->x, eye->y, eye->width}), (std::vector<double>{29.25, 5, 3.5}));
    ASSERT_EQ(countOf(open, Kind::contentLine), 3u);
    const NotchMiniShape* line = first(open, Kind::contentLine);
    EXPECT_EQ((std::vector<double>{line->x, line->y, line->height}), (std::vector<double>{10, 12, 2}));
    EXPECT_NEAR(line->width, 0.6 * 64, 1e-9);
    // Full strength for a content line means an opacity of 0.3, not 1.
    EXPECT_NEAR(line->opacity, 0.3, 1e-9);
    EXPECT_EQ(first(open, Kind::pointer)->y, 6);
}

TEST(NotchMiniAnim, hiddenPhasesDrawOnlyWhatTheyShow) {
    const auto fullscreen = NotchMiniAnim::frame(BehaviorAnim::hideFullscreen, 0.5);
    EXPECT_EQ(countOf(fullscreen, Kind::cover), 1u);
    EXPECT_EQ(countOf(fullscreen, Kind::glyph), 1u);
    EXPECT_EQ(countOf(fullscreen, Kind::island), 0u);
    // With no session the frame is an empty list, so a caller must cope with having no shape to
    // draw.
    EXPECT_TRUE(NotchMiniAnim::frame(BehaviorAnim::hideNoSession, 0.6).empty());
    const auto shown = NotchMiniAnim::frame(BehaviorAnim::hideNoSession, 0.1);
    EXPECT_EQ(countOf(shown, Kind::light), 2u);
    EXPECT_EQ(countOf(NotchMiniAnim::frame(BehaviorAnim::hideFullscreen, 0.1), Kind::cover), 0u);
}

TEST(NotchMiniAnim, tilesOfOneLoopShareThePhaseOfTheClock) {
    // The loop lasts 3.5 seconds. A full 3.5 must wrap to 0 instead of reaching 1, and the
    // negative time -1.75 must land at 0.5.
    for (double seconds : {0.0, 1.925, 3.5, 7.0 + 1.2, 8.1e8 + 0.35, -1.75})
        for (BehaviorAnim animation : {BehaviorAnim::hideFullscreen, BehaviorAnim::clickJumpCollapse}) {
            const double p = NotchMiniAnim::phase(animation, seconds);
            EXPECT_GE(p, 0) << seconds;
            EXPECT_LT(p, 1) << seconds;
            // The inner fmod keeps the sign of its input, so one loop is added and the remainder
            // taken again. The tolerance is wider than elsewhere because doubles near 8.1e8 lie
            // about 1.2e-7 apart.
            EXPECT_NEAR(p, std::fmod(std::fmod(seconds, 3.5) + 3.5, 3.5) / 3.5, 1e-6) << seconds;
        }
    EXPECT_NEAR(NotchMiniAnim::phase(BehaviorAnim::hideFullscreen, 1.925), 0.55, 1e-12);
}
