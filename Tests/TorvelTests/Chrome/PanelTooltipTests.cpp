/*
 * Tests the path of a tooltip from hover to placement. A site or anchor view reports the pointer
 * to the centre, which shows the text after a delay through its schedule, and the overlay works
 * out where the bubble goes. A hand-driven clock replaces the schedule in most centre tests, so
 * delays are exact and take no real time. One test keeps the default schedule to check it against
 * the event loop and the centre's destruction.
 */
#include "Support/EventLoop.h"
#include "Torvel/Chrome/PanelTooltipAnchorView.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipOverlay.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipSite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// A clock of its own for the centre's delay: scheduled work runs when the test moves time past it.
class ManualClock {
public:
    // Delays become absolute due times, counted from the clock's time at the moment of scheduling.
    // The callback points back to this clock, which must therefore outlive it.
    PanelTooltipCenter::Schedule schedule() {
        return [this](double delay, std::function<void()> work) { queue.push_back({now + delay, std::move(work)}); };
    }

    // Runs due work in time order, setting the time to each item's due moment first, so that
    // follow-up work is timed from there. Advancing 0.6 from 0 runs an item due at 0.5; if that
    // schedules 0.05 more, it is due at 0.55 and runs in the same call, while 0.2 more waits at
    // 0.7. An item due exactly at the end still runs.
    void advance(double seconds) {
        const double until = now + seconds;
        for (;;) {
            auto next = std::min_element(queue.begin(), queue.end(),
                                         [](const Item& a, const Item& b) { return a.at < b.at; });
            if (next == queue.end() || next->at > until) break;
            now = next->at;
            // The work is moved out and erased before it is called, because it may schedule more
            // and grow the queue, which would invalidate the iterator.
            std::function<void()> work = std::move(next->work);
            queue.erase(next);
            work();
        }
        now = until;
    }

private:
    struct Item {
        double at;
        std::function<void()> work;
    };
    double now = 0;
    std::vector<Item> queue;
};

// The clock is declared before the centre so that it is destroyed after it, as the centre's
// schedule points into the clock.
struct TooltipScene {
    TooltipScene() { center.schedule = clock.schedule(); }

    std::optional<std::string> shownText() const {
        if (!center.current()) return std::nullopt;
        return center.current()->text;
    }

    ManualClock clock;
    PanelTooltipCenter center;
    UUID a = UUID::random();
    UUID b = UUID::random();
    QRectF anchor{40, 60, 80, 20};
};

} // namespace

TEST(PanelTooltipCenter, showsAfterHalfASecondOfRestAndHidesAtOnceOnLeaving) {
    TooltipScene scene;
    scene.center.hover(scene.a, "Folder", scene.anchor, true);
    scene.clock.advance(0.4);
    EXPECT_FALSE(scene.shownText());
    scene.center.hover(scene.a, "Folder", scene.anchor, false);
    scene.clock.advance(1);
    EXPECT_FALSE(scene.shownText()) << "left before the delay: nothing is ever shown";

    // The clock stands at 1.4 here, so this show is due at 1.9: still hidden at 1.89, visible at
    // 1.91. The time rested before the earlier exit does not count.
    scene.center.hover(scene.a, "Folder", scene.anchor, true, 200.0);
    scene.clock.advance(0.49);
    EXPECT_FALSE(scene.shownText());
    scene.clock.advance(0.02);
    ASSERT_EQ(scene.shownText(), "Folder");
    EXPECT_EQ(scene.center.current()->anchor, scene.anchor);
    EXPECT_EQ(scene.center.maximumWidth(), 200.0);

    scene.center.hover(scene.a, "Folder", scene.anchor, false);
    EXPECT_FALSE(scene.shownText());
    EXPECT_EQ(scene.center.maximumWidth(), 200.0) << "the width limit stays until the next show";
}

// Enter and exit events may arrive in the wrong order, B's entry before A's exit. The exit carries
// its site's id, so it must not cancel the show of another site that is hovered by then.
TEST(PanelTooltipCenter, aLateExitFromAnotherSiteLeavesTheHoveredOneAlone) {
    TooltipScene scene;
    scene.center.hover(scene.a, "A", scene.anchor, true);
    scene.clock.advance(0.6);
    ASSERT_EQ(scene.shownText(), "A");

    scene.center.hover(scene.b, "B", scene.anchor, true);
    EXPECT_EQ(scene.shownText(), "A") << "the shown bubble stays until the new one replaces it";
    scene.center.hover(scene.a, "A", scene.anchor, false);
    scene.clock.advance(0.6);
    EXPECT_EQ(scene.shownText(), "B") << "B's pending show survived A's exit";
    // B was entered without a width, so its show has no limit.
    EXPECT_EQ(scene.center.maximumWidth(), std::nullopt);
}

// Text of whitespace alone counts as no text: it takes down the bubble of another site at once and
// leaves no site hovered. Text with visible characters is not blank, whatever spaces surround it.
TEST(PanelTooltipCenter, blankTextHidesTheBubbleAndAStaleShowNeverFires) {
    TooltipScene scene;
    scene.center.hover(scene.a, "A", scene.anchor, true);
    scene.clock.advance(0.6);
    scene.center.hover(scene.b, " \n\t ", scene.anchor, true);
    EXPECT_FALSE(scene.shownText());
    EXPECT_FALSE(scene.center.hoveredSite());
    scene.clock.advance(1);
    EXPECT_FALSE(scene.shownText());

    scene.center.hover(scene.a, "A", scene.anchor, true);
    scene.center.dismiss();
    scene.clock.advance(1);
    EXPECT_FALSE(scene.shownText()) << "dismissed before its delay";

    // Re-entering restarts the delay: the first entry's show is replaced, not doubled.
    scene.center.hover(scene.a, " kept as written ", scene.anchor, true);
    scene.clock.advance(0.3);
    // The first entry's show was due 0.5 after it, and this entry, 0.3 later, moves that to 0.8.
    // At 0.6 nothing may appear, and at 0.9 the second text does.
    scene.center.hover(scene.a, "second", scene.anchor, true);
    scene.clock.advance(0.3);
    EXPECT_FALSE(scene.shownText());
    scene.clock.advance(0.3);
    EXPECT_EQ(scene.shownText(), "second");
}

TEST(PanelTooltipCenter, theDefaultScheduleRunsOnTheEventLoopAndDiesWithTheCentre) {
    auto center = std::make_unique<PanelTooltipCenter>();
    int changes = 0;
    QObject::connect(center.get(), &PanelTooltipCenter::currentChanged, [&changes] { ++changes; });
    const UUID site = UUID::random();
    center->hover(site, "Shown", QRectF(0, 0, 10, 10), true);
    EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] { return center->current().has_value(); }, 10));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(center->property("currentText").toString(), QString("Shown"));

    // Leaves a second show pending when the centre is destroyed; the 0.6 wait outlasts the
    // half-second delay, so a surviving callback would run within it.
    center->hover(site, "Gone", QRectF(0, 0, 10, 10), true);
    center.reset();
    torvel::testing::runEventLoopFor(0.6);  // the pending show must not touch the released centre
}

// The native frame is asked for on each call, not stored: once the callback returns nothing, the
// measured anchor applies again. Sites need distinct ids, because the centre tells them apart by
// id when an exit arrives.
TEST(PanelTooltipSite, anchorsOnItsNativeViewWhileItHasAFrameElseOnTheMeasuredOne) {
    PanelTooltipSite site;
    EXPECT_EQ(site.hoverAnchor(), QRectF());
    site.anchor = QRectF(5, 6, 7, 8);
    EXPECT_EQ(site.hoverAnchor(), QRectF(5, 6, 7, 8));
    std::optional<QRectF> native = QRectF(50, 60, 70, 80);
    site.nativeAnchorFrame = [&native] { return native; };
    EXPECT_EQ(site.hoverAnchor(), QRectF(50, 60, 70, 80));
    native.reset();
    EXPECT_EQ(site.hoverAnchor(), QRectF(5, 6, 7, 8));
    EXPECT_NE(PanelTooltipSite().id, site.id);
}

// A control's anchor is its tooltip site: the pointer's entry shows its text after the delay, the
// exit takes it away, and an anchor that goes while hovered takes its bubble along.
TEST(PanelTooltipAnchorView, showsItsControlsTextWhileThePointerRestsAndGoesWithIt) {
    TooltipScene scene;
    auto anchor = std::make_unique<PanelTooltipAnchorView>();
    anchor->setCenter(&scene.center);
    anchor->setText(QStringLiteral("Settings"));
    anchor->setMaximumWidth(220);
    anchor->setPointerInside(true);
    EXPECT_FALSE(scene.shownText());
    scene.clock.advance(0.5);
    EXPECT_EQ(scene.shownText(), "Settings");
    EXPECT_EQ(scene.center.maximumWidth(), std::optional<double>(220));
    anchor->setPointerInside(false);
    EXPECT_FALSE(scene.shownText());

    anchor->setMaximumWidth(0);
    anchor->setPointerInside(true);
    scene.clock.advance(0.5);
    EXPECT_EQ(scene.center.maximumWidth(), std::nullopt) << "no limit keeps the text on one line";
    // Destroyed with the pointer still inside, so no exit will follow; the anchor must take its
    // own bubble down while the centre is still alive.
    anchor.reset();
    EXPECT_FALSE(scene.shownText());

    PanelTooltipAnchorView silent;
    silent.setCenter(&scene.center);
    silent.setPointerInside(true);
    scene.clock.advance(1);
    EXPECT_FALSE(scene.shownText()) << "an anchor without text shows nothing";
}

// The bubble sits 6 above its anchor if that leaves at least 6 to the panel's top, otherwise 6
// below. It is centred on the anchor sideways, then held 6 inside the panel's edges.
TEST(PanelTooltipOverlay, placesTheBubbleAboveOrBelowItsAnchorInsideThePanel) {
    const QSizeF panel(400, 300);
    const QSizeF bubble(100, 20);
    struct Case {
        std::string name;
        QRectF anchor;
        QSizeF bubble;
        QPointF centre;
    };
    // At the exact margin, 32 - 6 - 20 = 6 still counts as room above. The left-edge anchor has
    // its centre at 10, but half the bubble plus the margin needs 56; at the right, 395 is pulled
    // back to 400 - 6 - 50 = 344. A bubble of 390 plus two margins needs 402, more than the
    // panel's 400, so it is centred at 200.
    const std::vector<Case> cases{
        // 100 - 6 - 20 = 74 >= 6
        {"room above", QRectF(150, 100, 40, 20), bubble, QPointF(170, 100 - 6 - 10)},
        // 20 - 6 - 20 < 6: below, 6 under the anchor's bottom
        {"near the top goes below", QRectF(150, 20, 40, 10), bubble, QPointF(170, 30 + 6 + 10)},
        {"exactly the margin above", QRectF(150, 32, 40, 10), bubble, QPointF(170, 32 - 6 - 10)},
        {"left edge keeps 6 inside", QRectF(0, 100, 20, 20), bubble, QPointF(56, 84)},
        {"right edge keeps 6 inside", QRectF(390, 100, 10, 20), bubble, QPointF(344, 84)},
        {"wider than the panel is centred", QRectF(10, 100, 20, 20), QSizeF(390, 20), QPointF(200, 84)},
        // below at 290 + 6 + 10 = 306, pushed up to 300 - 6 - 10 = 284 over the anchor
        {"pushed up from the bottom", QRectF(150, 8, 40, 282), bubble, QPointF(170, 284)},
        // a panel too short for the bubble: not pushed above 6 + h/2
        {"taller than the panel", QRectF(150, 2, 40, 2), QSizeF(100, 400), QPointF(170, 206)},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(PanelTooltipOverlay::bubbleCenter(each.anchor, each.bubble, panel), each.centre) << each.name;
    }
    // Width alone decides: a bubble without width is transparent, while one with a width is opaque
    // even at zero height.
    EXPECT_EQ(PanelTooltipOverlay::bubbleOpacity(QSizeF(0, 0)), 0);
    EXPECT_EQ(PanelTooltipOverlay::bubbleOpacity(QSizeF(80, 0)), 1);
}
