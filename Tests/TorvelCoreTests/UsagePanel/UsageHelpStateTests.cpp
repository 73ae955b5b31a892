/*
 * Sends events through UsageHelpState::send one at a time and checks what comes back: the next
 * state, whether the hover tooltip has to be resynchronized, and the open flag meant for a
 * coordinator. States are plain values of four flags, so a send depends on nothing but its
 * arguments and the tests share no state. The last test takes the event lists that dismissal
 * returns and replays them through send, which is how a close by the user reaches the flags.
 */
#include "TorvelCore/UsagePanel/UsageHelpState.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Event = UsageHelpState::Event;

// hovered, focused, pinned, suppressed
UsageHelpState state(bool hovered, bool focused, bool pinned, bool suppressed) {
    return {hovered, focused, pinned, suppressed};
}

// Suppression lifts on a leave when the other of hover and focus is already off: losing hover with
// focus still on keeps it, losing both clears it. Gaining focus lifts it, but a focus(true) sent
// while already focused changes nothing. Pinning lifts it too, while dismiss sets it and drops the
// pin, leaving hover and focus as they were.
TEST(UsageHelpState, eachEventSetsItsFlagAndLiftsASuppressionOnlyAsTheTableSays) {
    const struct {
        UsageHelpState before;
        Event event;
        UsageHelpState after;
    } cases[] = {
        {state(false, false, false, true), Event::hover(true), state(true, false, false, true)},
        {state(true, false, false, true), Event::hover(false), state(false, false, false, false)},
        {state(true, true, false, true), Event::hover(false), state(false, true, false, true)},
        {state(false, false, false, true), Event::focus(true), state(false, true, false, false)},
        {state(false, true, false, true), Event::focus(true), state(false, true, false, true)},
        {state(true, true, false, true), Event::focus(false), state(true, false, false, true)},
        {state(false, true, false, true), Event::focus(false), state(false, false, false, false)},
        {state(true, false, false, true), Event::togglePin(), state(true, false, true, false)},
        {state(true, false, true, false), Event::togglePin(), state(true, false, false, false)},
        {state(true, true, true, false), Event::dismiss(), state(true, true, false, true)},
        {state(true, true, true, true), Event::reset(), state(false, false, false, false)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UsageHelpState::send(c.before, c.event, false).state, c.after);
        EXPECT_EQ(UsageHelpState::send(c.before, c.event, true).state, c.after) << "the coordinator changes no flag";
    }
}

TEST(UsageHelpState, aCoordinatorHearsEveryOpenFlagAndTheTooltipCentreOnlyHoverChangesWithoutOne) {
    const UsageHelpState idle;
    const auto hovering = UsageHelpState::send(idle, Event::hover(true), false);
    EXPECT_TRUE(hovering.resynchronizesHover);
    EXPECT_EQ(hovering.coordinatorOpen, std::nullopt);
    // The first argument of presents says whether there is a coordinator, the second whether the
    // hover delay has passed. A pin presents without waiting for the delay, as the checks on the
    // pinned state show.
    EXPECT_FALSE(hovering.state.presents(false, false)) << "not before the half-second delay";
    EXPECT_TRUE(hovering.state.presents(false, true));
    EXPECT_FALSE(hovering.state.presents(true, true)) << "hover opens nothing under a coordinator";

    const auto pinned = UsageHelpState::send(hovering.state, Event::togglePin(), false);
    EXPECT_TRUE(pinned.resynchronizesHover) << "pinning withdraws the hover tooltip";
    EXPECT_TRUE(pinned.state.presents(false, false));
    EXPECT_FALSE(UsageHelpState::send(pinned.state, Event::hover(false), false).resynchronizesHover);

    const auto clicked = UsageHelpState::send(idle, Event::togglePin(), true);
    EXPECT_EQ(clicked.coordinatorOpen, true);
    EXPECT_FALSE(clicked.resynchronizesHover);
    EXPECT_EQ(UsageHelpState::send(clicked.state, Event::togglePin(), true).coordinatorOpen, false);
    EXPECT_EQ(UsageHelpState::send(clicked.state, Event::reset(), true).coordinatorOpen, false);
    // With a coordinator the flag carries a value even when nothing opens: a hover reports false
    // rather than nullopt.
    EXPECT_EQ(UsageHelpState::send(idle, Event::hover(true), true).coordinatorOpen, false);
}

// Without a coordinator, either of the last two arguments being true is enough for focus(true).
// The focus event has to come before the dismiss: gaining focus lifts a suppression, so in the
// reverse order the popover would open again at once.
TEST(UsageHelpState, aCloseByTheUserKeepsOrReturnsFocusOnlyWithoutACoordinator) {
    EXPECT_EQ(UsageHelpState::dismissal(true, true, true), (std::vector{Event::focus(false), Event::dismiss()}));
    EXPECT_EQ(UsageHelpState::dismissal(false, true, false), (std::vector{Event::focus(true), Event::dismiss()}));
    EXPECT_EQ(UsageHelpState::dismissal(false, false, true), (std::vector{Event::focus(true), Event::dismiss()}));
    EXPECT_EQ(UsageHelpState::dismissal(false, false, false), (std::vector{Event::focus(false), Event::dismiss()}));

    // Escape on a popover opened by keyboard focus: closed, focus kept, and it stays closed.
    UsageHelpState open = UsageHelpState::send({}, Event::focus(true), false).state;
    // Focus is already on, so focus(true) changes nothing, and dismiss then sets the suppression
    // that keeps the popover closed.
    for (const Event& event : UsageHelpState::dismissal(false, true, true)) open = UsageHelpState::send(open, event, false).state;
    EXPECT_EQ(open, state(false, true, false, true));
    EXPECT_FALSE(open.presents(false, true));
    // Focus away and back opens it again.
    open = UsageHelpState::send(open, Event::focus(false), false).state;
    // With no hover left, losing focus lifted the suppression, so the new focus presents without
    // the hover delay.
    EXPECT_TRUE(UsageHelpState::send(open, Event::focus(true), false).state.presents(false, false));
}

} // namespace
} // namespace torvel
