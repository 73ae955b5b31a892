/*
 * Exercises CompletionQueue as three pieces of state: the ordered ids of the cards, the holds that
 * put off a shown card's deadline, and the glance that is lit for a while. The queue tests run a
 * table of edits on one object, so each row starts from what the rows before it left. The hold
 * tests set the flags after cardShown, since showing a card clears them, and the signal tests
 * count announcements to show that a call which changes nothing stays silent.
 */
#include "Torvel/Store/Completion/CompletionQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace torvel {
namespace {

TEST(CompletionQueue, queueEditsAnnounceOnlyRealChanges) {
    CompletionQueue completions;
    int announced = 0;
    // A lambda connected without a context object runs directly inside the emit, so the count is
    // already up to date when an edit returns.
    QObject::connect(&completions, &CompletionQueue::queueChanged, [&] { ++announced; });

    // Here announced is the running total after the step, not the number of signals the step
    // itself sent.
    struct Step {
        const char* name;
        std::function<void()> edit;
        std::vector<std::string> queue;
        int announced;
    };
    // The order of the rows matters. Removing z and setting the same two ids again both leave the
    // total at 2, and taking from the emptied queue leaves it at 4.
    const std::vector<Step> steps{
        {"append a", [&] { completions.append("a"); }, {"a"}, 1},
        {"append b", [&] { completions.append("b"); }, {"a", "b"}, 2},
        {"remove a card not queued", [&] { completions.remove("z"); }, {"a", "b"}, 2},
        {"set the same queue", [&] { completions.setQueue({"a", "b"}); }, {"a", "b"}, 2},
        {"take the oldest", [&] { EXPECT_EQ(completions.takeFront(), "a"); }, {"b"}, 3},
        {"remove b", [&] { completions.remove("b"); }, {}, 4},
        {"take from an empty queue", [&] { EXPECT_EQ(completions.takeFront(), std::nullopt); }, {}, 4},
    };
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(completions.queue(), step.queue) << step.name;
        EXPECT_EQ(announced, step.announced) << step.name;
    }
    completions.append("c");
    EXPECT_TRUE(completions.contains("c"));
    EXPECT_FALSE(completions.contains("a"));
}

// Membership is kept alongside the queue; after every kind of edit it must say what a search of
// the queue says, duplicates included.
TEST(CompletionQueue, membershipFollowsEveryEditOfTheQueue) {
    CompletionQueue completions;
    const std::vector<std::string> ids{"a", "b", "c", "z"};
    // The duplicates are the hard part. After a, a, b the first takeFront leaves a, b, so a must
    // still count as a member, and only the second take ends that. Likewise removing c from c, b,
    // c must drop both copies at once. The append after cancel shows that no membership is left
    // over from before it.
    const std::vector<std::pair<const char*, std::function<void()>>> edits{
        {"append a", [&] { completions.append("a"); }},
        {"append a again", [&] { completions.append("a"); }},
        {"append b", [&] { completions.append("b"); }},
        {"take the first a", [&] { completions.takeFront(); }},
        {"take the second a", [&] { completions.takeFront(); }},
        {"set a queue with c twice", [&] { completions.setQueue({"c", "b", "c"}); }},
        {"remove every c", [&] { completions.remove("c"); }},
        {"remove a card not queued", [&] { completions.remove("z"); }},
        {"append c", [&] { completions.append("c"); }},
        {"cancel", [&] { completions.cancel(); }},
        {"append z after the cancel", [&] { completions.append("z"); }},
        {"take the last", [&] { completions.takeFront(); }},
    };
    for (const auto& [name, edit] : edits) {
        edit();
        for (const std::string& id : ids) {
            // A plain search of the queue is the reference, asked for every id after every edit,
            // so a stale entry shows up at the edit that caused it.
            const bool searched =
                std::find(completions.queue().begin(), completions.queue().end(), id) != completions.queue().end();
            EXPECT_EQ(completions.contains(id), searched) << name << ": " << id;
        }
    }
}

TEST(CompletionQueue, deadlineYieldsToThePointerFirstThenToAnOpenPopover) {
    struct Case {
        bool entered;
        bool popoverOpen;
        CompletionQueue::DeadlineOutcome outcome;
        bool deferCollapse;
        bool heldByPopover;
    };
    using Outcome = CompletionQueue::DeadlineOutcome;
    // With the pointer entered and a popover open at once, the pointer wins: the outcome is
    // deferredUnderPointer and heldByPopover stays false, so at most one of the two holds is set
    // per deadline.
    const std::vector<Case> cases{
        {false, false, Outcome::due, false, false},
        {true, false, Outcome::deferredUnderPointer, true, false},
        {true, true, Outcome::deferredUnderPointer, true, false},
        {false, true, Outcome::heldByPopover, false, true},
    };
    for (const Case& each : cases) {
        CompletionQueue completions;
        // This has to come before setHasBeenEntered, because cardShown resets that flag and the
        // entered cases would otherwise run as if the pointer had never come.
        completions.cardShown();
        completions.setHasBeenEntered(each.entered);
        EXPECT_EQ(completions.deadlinePassed(each.popoverOpen), each.outcome) << each.entered << each.popoverOpen;
        EXPECT_EQ(completions.deferCollapseOnMouseLeave(), each.deferCollapse) << each.entered << each.popoverOpen;
        EXPECT_EQ(completions.deadlineHeldByPopover(), each.heldByPopover) << each.entered << each.popoverOpen;
    }
}

TEST(CompletionQueue, aNewCardAndACancelLetGoOfTheHolds) {
    CompletionQueue completions;
    completions.append("a");
    completions.setHasBeenEntered(true);
    completions.setDeferCollapseOnMouseLeave(true);
    completions.setDeadlineHeldByPopover(true);

    completions.cardShown();
    EXPECT_FALSE(completions.hasBeenEntered());
    EXPECT_FALSE(completions.deferCollapseOnMouseLeave());
    EXPECT_FALSE(completions.deadlineHeldByPopover());
    EXPECT_EQ(completions.queue(), std::vector<std::string>{"a"}) << "showing a card leaves the queue";

    // All three are set again since cardShown has just cleared them; otherwise the checks after
    // cancel would pass without cancel doing anything.
    completions.setHasBeenEntered(true);
    completions.setDeferCollapseOnMouseLeave(true);
    completions.setDeadlineHeldByPopover(true);
    completions.cancel();
    EXPECT_TRUE(completions.queue().empty());
    EXPECT_FALSE(completions.deferCollapseOnMouseLeave());
    EXPECT_FALSE(completions.deadlineHeldByPopover());
    EXPECT_TRUE(completions.hasBeenEntered()) << "the pointer is still where it was";
}

TEST(CompletionQueue, glanceLightsOnceAndEndsOnlyWhileLit) {
    CompletionQueue completions;
    int announced = 0;
    QObject::connect(&completions, &CompletionQueue::glanceActiveChanged, [&] { ++announced; });

    completions.endGlance();
    EXPECT_EQ(announced, 0) << "nothing to end";
    completions.flashGlance(60'000);
    completions.flashGlance(60'000);
    EXPECT_TRUE(completions.glanceActive());
    EXPECT_EQ(announced, 1) << "a second flash restarts the lifetime without a new announcement";
    // The two flashes share one lit state, so a single endGlance puts it out and brings the count
    // from 1 to 2.
    completions.endGlance();
    EXPECT_FALSE(completions.glanceActive());
    EXPECT_EQ(announced, 2);
}

} // namespace
} // namespace torvel
