/*
 * Feeds pointer events to a hover object with its dwell cut to 5 ms, then runs the event loop and
 * counts the triggered signals. The first test runs a table of event sequences, the second
 * destroys the object while it is still armed.
 */
#include "Torvel/List/SessionsExpandLinkHover.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>


using namespace torvel;

namespace {

// How often the trigger fired: waits for a first one when one is expected, then a while longer
// to see that no second follows.
int triggers(SessionsExpandLinkHover& hover, int expected) {
    int count = 0;
    // Callers have already sent the pointer events, so only a signal emitted later, from the event
    // loop, is counted.
    QObject::connect(&hover, &SessionsExpandLinkHover::triggered, [&count] { ++count; });
    if (expected > 0) torvel::testing::runEventLoopUntil([&] { return count >= expected; });
    // When expected is 0 this is the only wait, so a cancelled dwell that still fired would show
    // up here.
    torvel::testing::runEventLoopFor(0.05);
    return count;
}

} // namespace

TEST(SessionsExpandLinkHover, restingOnTheLinkTriggersOnceAndLeavingOrGoingCancels) {
    struct Case {
        const char* name;
        void (*steps)(SessionsExpandLinkHover&);
        int triggers;
    };
    const std::vector<Case> cases{
        {"rests on the link", [](SessionsExpandLinkHover& h) { h.pointerInside(true); }, 1},
        {"leaves before the dwell", [](SessionsExpandLinkHover& h) { h.pointerInside(true); h.pointerInside(false); }, 0},
        {"the link goes while hovered", [](SessionsExpandLinkHover& h) { h.pointerInside(true); h.linkGone(); }, 0},
        {"enters again after leaving", [](SessionsExpandLinkHover& h) {
             h.pointerInside(true);
             h.pointerInside(false);
             // Two entries but one trigger: the dwell cancelled by leaving must not add its own.
             h.pointerInside(true);
         }, 1},
    };
    for (const Case& each : cases) {
        SessionsExpandLinkHover hover;
        hover.setDwellMilliseconds(5);
        each.steps(hover);
        EXPECT_EQ(triggers(hover, each.triggers), each.triggers) << each.name;
        // Holds for both outcomes: firing disarms the hover just as cancelling does.
        EXPECT_FALSE(hover.armed()) << each.name;
    }
}

TEST(SessionsExpandLinkHover, aLinkDestroyedWhileArmedNeverFires) {
    // Declared outside the block so it outlives the hover and can be read after its destruction.
    int count = 0;
    {
        auto hover = std::make_unique<SessionsExpandLinkHover>();
        hover->setDwellMilliseconds(5);
        QObject::connect(hover.get(), &SessionsExpandLinkHover::triggered, [&count] { ++count; });
        hover->pointerInside(true);
        EXPECT_TRUE(hover->armed());
        EXPECT_TRUE(hover->hovering());
    }
    torvel::testing::runEventLoopFor(0.05);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(SessionsExpandLinkHover::dwell, 600);
}
