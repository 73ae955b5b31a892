/*
 * Checks what JumpRecords remembers about jumps to a session's terminal: the failure that stands
 * on each card, the ids whose failure was dismissed, a jump generation, and a bounded list of
 * recent outcomes. Recording an outcome updates both the failures and the list, and
 * failuresChanged fires only when the failure map really changes.
 */
#include "Torvel/Store/Records/JumpRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

const TimePoint at = timePointFromSecondsSince1970(1'738'314'300);

TEST(JumpRecords, aFailureStandsOnItsCardUntilAnotherOutcomeOrTheUserClearsIt) {
    JumpRecords records;
    int announced = 0;
    QObject::connect(&records, &JumpRecords::failuresChanged, [&] { ++announced; });
    const JumpFailure failure = JumpFailure::paneNotFound("%3");

    records.record(JumpOutcome::failed(failure), "a", false, at);
    records.record(JumpOutcome::failed(failure), "a", true, at);
    EXPECT_EQ(records.failures(), (std::map<std::string, JumpFailure>{{"a", failure}}));
    EXPECT_EQ(announced, 1) << "the same failure again is no change";

    // An outcome that is not a failure clears the card's entry too, even though no jump succeeded.
    records.record(JumpOutcome::notApplicable(), "a", false, at);
    EXPECT_TRUE(records.failures().empty());
    EXPECT_EQ(announced, 2);

    records.record(JumpOutcome::failed(failure), "b", false, at);
    records.forgetFailure("missing");
    // The third announcement is the new failure on "b"; the forget of an unknown card adds none.
    EXPECT_EQ(announced, 3) << "forgetting a card without a failure announces nothing";
    records.dismissFailure("b");
    EXPECT_TRUE(records.failures().empty());
    // A dismissal leaves the id behind as well as removing the failure, until the next beginJump
    // empties the set.
    EXPECT_EQ(records.dismissedFailureSessionIds(), std::set<std::string>{"b"});
}

TEST(JumpRecords, eachJumpStartsANewGenerationAndForgetsTheDismissals) {
    JumpRecords records;
    EXPECT_EQ(records.beginJump(), 1u);
    records.dismissFailure("a");
    EXPECT_EQ(records.beginJump(), 2u);
    EXPECT_EQ(records.generation(), 2u);
    EXPECT_TRUE(records.dismissedFailureSessionIds().empty());
}

TEST(JumpRecords, keepsTheNewestOutcomesOnly) {
    JumpRecords records;
    // With three outcomes over the limit, card0 to card2 drop off the front, and the last index
    // written is maxRecentOutcomes + 2.
    for (std::size_t index = 0; index < JumpRecords::maxRecentOutcomes + 3; ++index) {
        records.record(JumpOutcome::succeeded("tmux"), "card" + std::to_string(index), false, at);
    }
    ASSERT_EQ(records.recentOutcomes().size(), JumpRecords::maxRecentOutcomes);
    EXPECT_EQ(records.recentOutcomes().front().sessionId, "card3");
    EXPECT_EQ(records.recentOutcomes().back().sessionId, "card" + std::to_string(JumpRecords::maxRecentOutcomes + 2));
}

} // namespace
} // namespace torvel
