/*
 * Checks where the account tag goes on a card, given the session, whether there are words for the
 * tag, and whether the conversation well is open. Each case builds one snapshot and asks for the
 * slot twice, closed and open, so both answers come from the same session state.
 */
#include "TorvelCore/Card/CardFacts.h"
#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::cardNow;
using testing::cardSnapshot;

TEST(CardAccountTag, sitsUnderTheCreatureOnlyWhileStalledWithNothingMorePressing) {
    const auto stall = LimitStall::make("rate_limit", "Usage limit reached", std::nullopt, cardNow,
                                        LimitStall::Source::transcript);
    // Stops here when no stall was built; the cases would otherwise assign an empty optional and
    // test sessions that are not stalled.
    ASSERT_TRUE(stall);
    const FailureInfo failure{"Build failed", std::nullopt, cardNow};
    using Slot = AccountTagSlot;
    const struct {
        const char* name;
        // The lambdas capture stall and failure by reference, which is sound because they run
        // inside this test. The plain working case leaves the function empty.
        std::function<void(SessionSnapshot&)> adjust;
        bool hasWords;
        Slot closed;  // with the well closed
        Slot open;    // with the well open
    } cases[] = {
        {"stalled", [&](SessionSnapshot& s) { s.limitStall = stall; }, true, Slot::underCreature, Slot::underCreature},
        {"stalled, no account", [&](SessionSnapshot& s) { s.limitStall = stall; }, false, Slot::none, Slot::none},
        {"stalled and asking",
         [&](SessionSnapshot& s) {
             s.limitStall = stall;
             testing::holdPermission(s);
         },
         true, Slot::none, Slot::besideWell},
        {"stalled with a failure",
         [&](SessionSnapshot& s) {
             s.limitStall = stall;
             s.failure = failure;
         },
         true, Slot::none, Slot::besideWell},
        {"stalled, reminder rang",
         [&](SessionSnapshot& s) {
             s.limitStall = stall;
             testing::ringReminder(s);
         },
         true, Slot::none, Slot::besideWell},
        {"working", {}, true, Slot::none, Slot::besideWell},
    };
    for (const auto& c : cases) {
        const SessionSnapshot session = cardSnapshot(AgentActivity::working, c.adjust);
        // A stall with an ask, a failure or a rung reminder loses the slot under the creature:
        // closed gives none, open gives besideWell, just as for a session that is merely working.
        EXPECT_EQ(CardRules::accountTagSlot(session, c.hasWords, false), c.closed) << c.name;
        EXPECT_EQ(CardRules::accountTagSlot(session, c.hasWords, true), c.open) << c.name;
    }
}

} // namespace
} // namespace torvel
