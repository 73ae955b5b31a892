/*
 * Exercises the opening, closing, hover dwell and card mounting of the preview wells without
 * waiting in real time. Rig replaces the centre's clock, schedulers, motion switch and pointer
 * source with values the test controls. A test calls the centre, moves time on with advance, which
 * runs the queued work that falls due, and then reads the open session and its reveal. Scheduled
 * work does not run until advance is called.
 */
#include "Torvel/List/Conversation/ConversationPreviewCenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

// A center on a hand-turned clock and queue, with a pointer the test moves.
class Rig {
public:
    // The flag is shared with the Work handed to the centre, so a cancellation made there is seen
    // by the queue here.
    struct Item {
        double due;
        std::function<void()> work;
        std::shared_ptr<bool> cancelled;
    };

    // The hooks capture this, so a Rig has to stay where it was built; a copy would still call
    // back into the first one.
    Rig() {
        center.now = [this] { return clock; };
        center.animatesReveal = [this] { return animates; };
        center.schedule = [this](double seconds, std::function<void()> work) { return add(seconds, std::move(work)); };
        // Settling goes through the same queue as the other work, so advance keeps both in one
        // order of time.
        center.scheduleSettle = center.schedule;
        center.pointerLocation = [this] { return pointer; };
    }

    // Moves the clock on, running whatever falls due on the way, in order.
    void advance(double seconds) {
        const double end = elapsed + seconds;
        // The queue is searched again after each item because the work may add or cancel others.
        // An item added on the way also runs if it falls due by the end.
        for (;;) {
            Item* next = nullptr;
            for (Item& item : queue) {
                // The end is inclusive, so advancing by exactly 1.5 runs a dwell of 1.5 seconds.
                // Of two items due at the same moment, the one queued first wins, as the
                // comparison is strict.
                if (!*item.cancelled && item.due <= end && (!next || item.due < next->due)) next = &item;
            }
            if (!next) break;
            // Time stands at the item's own due moment while its work runs. Advancing by 1 with
            // items at 0.2 and 0.7 therefore steps through 0.2, 0.7 and 1.
            elapsed = next->due;
            clock = start + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(elapsed));
            *next->cancelled = true;
            // Copied before the call, since the work may schedule more and the growing vector
            // would move the item it is running from. Its flag is already set, so it cannot be
            // picked twice.
            auto work = next->work;
            work();
        }
        elapsed = end;
        // Computed from the start and the total elapsed time, so rounding to clock ticks does not
        // add up over many calls.
        clock = start + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(elapsed));
    }

    ConversationPreviewCenter center;
    bool animates = true;
    QPointF pointer{100, 100};

private:
    // Counts from the elapsed time, which during advance is the due moment of the item being run
    // and not the end of the advance.
    ConversationPreviewCenter::Work add(double seconds, std::function<void()> work) {
        auto cancelled = std::make_shared<bool>(false);
        queue.push_back({elapsed + seconds, std::move(work), cancelled});
        return ConversationPreviewCenter::Work(cancelled);
    }

    // Declared before clock, which is initialised from it; members are initialised in the order of
    // their declaration.
    const TimePoint start = timePointFromSecondsSince1970(1'700'000'000);
    TimePoint clock = start;
    double elapsed = 0;
    std::vector<Item> queue;
};

TEST(ConversationPreviewCenter, unrollsFromWhereAWellStoodAndSettles) {
    Rig rig;
    auto& center = rig.center;
    int opened = 0;
    QObject::connect(&center, &ConversationPreviewCenter::openSessionIdChanged, [&] { ++opened; });
    center.toggle(std::string("A"));
    EXPECT_EQ(center.openSessionId(), "A");
    // The clock has not moved since the toggle, so the run still stands at its start.
    EXPECT_EQ(center.reveal("A"), 0);
    rig.advance(0.1);
    const double aAt = center.reveal("A");
    // The bounds are loose on purpose of the check: 0.1 seconds must land part way through the
    // run, without fixing the curve.
    EXPECT_GT(aAt, 0.3);
    EXPECT_LT(aAt, 1);

    // B while A still opens: A closes from where it stood, B starts at 0.
    center.toggle(std::string("B"));
    EXPECT_EQ(center.closingSessionId(), "A");
    // No time passes between reading the value and the toggle, so the run must start from exactly
    // that value.
    EXPECT_DOUBLE_EQ(center.runs().at("A").from, aAt);
    EXPECT_EQ(center.runs().at("A").to, 0);
    EXPECT_EQ(center.runs().at("B").from, 0);
    EXPECT_TRUE(center.isCharged("A"));
    EXPECT_TRUE(center.isSettling());

    // The same well twice in quick succession closes from the value reached, not from 1.
    rig.advance(0.05);
    const double bAt = center.reveal("B");
    center.toggle(std::string("B"));
    EXPECT_DOUBLE_EQ(center.runs().at("B").from, bAt);
    // Long enough for both closing runs to end. Settling then clears the runs, the closing session
    // and the charge together.
    rig.advance(0.4);
    EXPECT_FALSE(center.isSettling());
    EXPECT_TRUE(center.runs().empty());
    EXPECT_FALSE(center.closingSessionId());
    EXPECT_FALSE(center.isCharged("A"));

    // Closing when nothing is open publishes nothing.
    const int published = opened;
    center.dismiss();
    EXPECT_EQ(opened, published);
}

TEST(ConversationPreviewCenter, withReducedMotionWellsJumpOpenAndShut) {
    Rig rig;
    rig.animates = false;
    rig.center.toggle(std::string("A"));
    // Read without any advance: with motion off the well is at its end value at once and no run is
    // recorded, so there is nothing to settle later.
    EXPECT_EQ(rig.center.reveal("A"), 1);
    EXPECT_EQ(rig.center.reveal("B"), 0);
    rig.center.toggle(std::string("B"));
    EXPECT_EQ(rig.center.reveal("A"), 0);
    EXPECT_FALSE(rig.center.closingSessionId());
    EXPECT_TRUE(rig.center.runs().empty());
    EXPECT_FALSE(rig.center.isSettling());
}

TEST(ConversationPreviewCenter, opensOnAHoverDwellAndIgnoresARestingPointer) {
    Rig rig;
    auto& center = rig.center;
    center.toggle(std::string("A"));
    rig.pointer = {300, 300};
    center.hover(std::string("B"), true, true);
    EXPECT_FALSE(center.openSessionId()) << "entering another card closes a toggled well at once";
    // The two steps stand on either side of the dwell of 1.5 seconds: 1.49 is too short, 1.51 is
    // enough.
    rig.advance(1.49);
    EXPECT_FALSE(center.openSessionId());
    rig.advance(0.02);
    EXPECT_EQ(center.openSessionId(), "B");
    EXPECT_TRUE(center.isOpenedByHover());

    center.hover(std::string("C"), false, true);
    EXPECT_EQ(center.openSessionId(), "B") << "an exit of a card that is not hovered";
    // About 1.4 away from where the well opened, which still counts as resting. The later move to
    // 320 is 20 away, so the same exit then closes the well.
    rig.pointer = {301, 301};
    center.hover(std::string("B"), false, true);
    EXPECT_EQ(center.openSessionId(), "B") << "the pointer rests where the well opened";
    rig.pointer = {320, 300};
    center.hover(std::string("B"), false, true);
    EXPECT_FALSE(center.openSessionId());

    // Not eligible: no dwell.
    center.hover(std::string("D"), true, false);
    rig.advance(2);
    EXPECT_FALSE(center.openSessionId());
}

TEST(ConversationPreviewCenter, aWellClosedByHandStaysClosedUntilThePointerLeaves) {
    Rig rig;
    auto& center = rig.center;
    center.hover(std::string("A"), true, true);
    rig.advance(1.5);
    ASSERT_EQ(center.openSessionId(), "A");
    center.closeByHand();
    EXPECT_FALSE(center.openSessionId());
    rig.pointer = {200, 200};
    // Entering again without an exit in between does not lift the block, even though the pointer
    // has moved. The reported exit below does.
    center.hover(std::string("A"), true, true);
    rig.advance(2);
    EXPECT_FALSE(center.openSessionId());
    center.hover(std::string("A"), false, true);
    center.hover(std::string("A"), true, true);
    rig.advance(1.5);
    EXPECT_EQ(center.openSessionId(), "A");

    // A toggled well survives the pointer leaving the cards and the panel's hover gate.
    center.dismiss();
    center.toggle(std::string("T"));
    rig.pointer = {500, 500};
    center.pointerLeftTheCards();
    center.dismissHoverWell();
    EXPECT_EQ(center.openSessionId(), "T");
}

TEST(ConversationPreviewCenter, aCardOffScreenForLongerThanTheGraceLosesItsWell) {
    Rig rig;
    auto& center = rig.center;
    center.cardAppeared(std::string("A"));
    center.toggle(std::string("A"));
    center.cardDisappeared(std::string("A"));
    rig.advance(0.2);
    center.cardAppeared(std::string("A"));
    // Runs well past the grace, to show that the earlier disappearance has no late effect once the
    // card is back.
    rig.advance(1);
    EXPECT_EQ(center.openSessionId(), "A") << "remounted within the grace";
    center.cardDisappeared(std::string("A"));
    rig.advance(0.41);
    EXPECT_FALSE(center.openSessionId());

    // Never reported as mounted: its count ends at 0, and a dwell on it then opens nothing.
    center.cardDisappeared(std::string("Z"));
    center.cardDisappeared(std::string("Z"));
    center.hover(std::string("Z"), true, true);
    center.cardDisappeared(std::string("Z"));
    rig.advance(1.5);
    EXPECT_FALSE(center.openSessionId());
}

} // namespace
} // namespace torvel
