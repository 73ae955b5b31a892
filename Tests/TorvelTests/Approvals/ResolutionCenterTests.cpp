/*
 * Feeds a ResolutionCenter hand-built session maps on a manual clock and checks which cards cool,
 * for how long, and what the empty plate does next. A row needs two observes: one that sees the
 * card asking, then one that sees it no longer asking. The row lasts 0.3, the plate is then held,
 * starts releasing 0.4 later and is gone 0.22 after that. These steps are timers on the manual
 * clock, so no time passes between advanceTo calls, whose times are absolute.
 */
#include "Torvel/Approvals/ResolutionCenter.h"

#include "TorvelTests/Approvals/ManualSchedule.h"

#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::ManualSchedule;

class ResolutionCenterTest : public ::testing::Test {
protected:
    // Stamps the session from sessionClock, which reads the fixed at, so two snapshots differ in
    // status alone and no result depends on the wall clock.
    SessionSnapshot snapshot(AgentActivity status) {
        SessionSnapshot session(at, sessionClock);
        session.status = status;
        return session;
    }

    ResolutionCenter::Sessions sessions(std::initializer_list<std::pair<const char*, AgentActivity>> cards) {
        ResolutionCenter::Sessions map;
        for (const auto& [id, status] : cards) map.insert_or_assign(id, snapshot(status));
        return map;
    }

    // The declaration order matters: sessionClock reads at, and center takes its schedule from
    // clock, so center is built last and destroyed first.
    TimePoint at = timePointFromSecondsSince1970(1'738'314'300);
    TorvelClock sessionClock{[this] { return at; }};
    ManualSchedule clock;
    bool reduceMotion = false;
    ResolutionCenter center{clock.schedule(), [this] { return reduceMotion; }};
};

TEST_F(ResolutionCenterTest, aResolvedAskGlowsCoolsDropsAndThenHoldsAndReleasesTheEmptyPlate) {
    center.observe(sessions({{"a", AgentActivity::needsInput}}));
    EXPECT_FALSE(center.isCooling("a"));
    center.observe(sessions({{"a", AgentActivity::working}}));
    ASSERT_TRUE(center.isCooling("a"));
    // The timeline below expects 0.0 already at time 0.0, so the fall from 1.0 is itself a
    // scheduled step that waits for the first advanceTo.
    EXPECT_EQ(center.warmth("a"), 1.0) << "warm within the observe that admitted it";
    EXPECT_EQ(center.frozen("a")->status, AgentActivity::needsInput);
    EXPECT_EQ(center.coolingSnapshots().size(), 1u);

    struct Moment {
        double at;
        bool cooling;
        double warmth;
        bool held, releasing;
    };
    // Samples sit on each side of a change: 0.29 and 0.3 for the drop, 0.69 and 0.7 (0.3 + 0.4)
    // for the release, then 0.92 (0.7 + 0.22) for its end. Warmth reads 1.0 again from 0.3 because
    // that is the answer for a card with no row.
    const std::vector<Moment> timeline{
        {0.0, true, 0.0, false, false},  {0.29, true, 0.0, false, false}, {0.3, false, 1.0, true, false},
        {0.69, false, 1.0, true, false}, {0.7, false, 1.0, true, true},   {0.92, false, 1.0, false, false},
    };
    for (const Moment& moment : timeline) {
        clock.advanceTo(moment.at);
        EXPECT_EQ(center.isCooling("a"), moment.cooling) << moment.at;
        EXPECT_EQ(center.warmth("a"), moment.warmth) << moment.at;
        EXPECT_EQ(center.plateHeld(), moment.held) << moment.at;
        EXPECT_EQ(center.plateReleasing(), moment.releasing) << moment.at;
    }
    EXPECT_EQ(center.frozen("a"), std::nullopt);
}

TEST_F(ResolutionCenterTest, reduceMotionAdmitsNoRowAndHoldsNoPlate) {
    reduceMotion = true;
    center.observe(sessions({{"a", AgentActivity::needsInput}}));
    center.observe(sessions({{"a", AgentActivity::idle}}));
    EXPECT_FALSE(center.isCooling("a"));
    center.holdEmptyPlate();
    EXPECT_FALSE(center.plateHeld());
}

TEST_F(ResolutionCenterTest, askingAgainOrLeavingTheMapEndsTheGlowAtOnceAndHoldsNoPlateForIt) {
    center.observe(sessions({{"a", AgentActivity::needsInput}, {"b", AgentActivity::needsInput}}));
    center.observe(sessions({{"a", AgentActivity::working}, {"b", AgentActivity::working}}));
    clock.advanceTo(0.1);
    // At 0.1 both rows still have timers due at 0.3. Card a asks again and b is missing from the
    // map, and either one removes the row within this observe.
    center.observe(sessions({{"a", AgentActivity::needsInput}}));
    EXPECT_FALSE(center.isCooling("a")) << "asks again";
    EXPECT_FALSE(center.isCooling("b")) << "left the store";
    clock.advanceTo(2);
    EXPECT_FALSE(center.plateHeld()) << "the dropped timers never ran, and an ask is live";
}

TEST_F(ResolutionCenterTest, twoResolvedAtOnceDropEachAtItsTimeAndOnlyTheLastDropHoldsThePlate) {
    center.observe(sessions({{"a", AgentActivity::needsInput}, {"b", AgentActivity::needsInput}}));
    center.observe(sessions({{"a", AgentActivity::idle}, {"b", AgentActivity::idle}}));
    EXPECT_EQ(center.rowCount(), 2);
    clock.advanceTo(0.3);
    EXPECT_EQ(center.rowCount(), 0);
    EXPECT_TRUE(center.plateHeld());

    // A new ask while the plate is held clears both flags at the next observe.
    center.observe(sessions({{"a", AgentActivity::idle}, {"c", AgentActivity::needsInput}}));
    EXPECT_FALSE(center.plateHeld());
    EXPECT_FALSE(center.plateReleasing());
    clock.advanceTo(2);
    EXPECT_FALSE(center.plateReleasing()) << "the cancelled release never runs";
}

TEST_F(ResolutionCenterTest, anAgentListOnlyCardGlowsOnlyWithSomethingOpenOrAnUnseenFailure) {
    ResolutionCenter::Sessions asking = sessions({{"a", AgentActivity::needsInput}});
    asking.at("a").claudeAgentListOnly = true;
    // The flag is set on the asking snapshot, and the idle map is built afresh without setting it.
    // Whether the card cools is thus decided by how it looked while asking.
    center.observe(asking);
    center.observe(sessions({{"a", AgentActivity::idle}}));
    EXPECT_FALSE(center.isCooling("a"));

    asking.at("a").openPrompts.push_back(OpenPrompt{});
    center.observe(asking);
    center.observe(sessions({{"a", AgentActivity::idle}}));
    EXPECT_TRUE(center.isCooling("a"));
}

TEST_F(ResolutionCenterTest, onlyAnAskSeenAtAnObserveIsAdmittedAndAHeldPlateIsNotRestarted) {
    center.observe(sessions({{"a", AgentActivity::idle}}));
    center.observe(sessions({{"a", AgentActivity::working}}));
    EXPECT_FALSE(center.isCooling("a")) << "never in needsInput at an observe";

    center.holdEmptyPlate();
    clock.advanceTo(0.3);
    // The first hold makes the release due at 0.4. Had this one restarted it, the release would
    // wait until 0.7 and the check at 0.4 would fail.
    center.holdEmptyPlate();
    clock.advanceTo(0.4);
    EXPECT_TRUE(center.plateReleasing()) << "the second hold did not restart the timer";
    // A hold during the release is ignored too, so the plate still goes at 0.62 (0.4 + 0.22).
    center.holdEmptyPlate();
    clock.advanceTo(0.62);
    EXPECT_FALSE(center.plateHeld());
    center.drop("unknown");
    EXPECT_EQ(center.warmth("unknown"), 1.0);
}

// Puts the same changes through both forms of observe: center is told which ids moved, walked gets
// the map alone. What they show must agree after each step.
TEST_F(ResolutionCenterTest, lookingOnlyAtTheMovedCardsKeepsWhatALookAtEveryCardKeeps) {
    struct Step {
        const char* name;
        std::function<void(ResolutionCenter::Sessions&)> change;
        std::set<std::string> moved;
        double advanceTo;
    };
    const auto status = [](const char* id, AgentActivity activity) {
        return [id, activity](ResolutionCenter::Sessions& cards) { cards.at(id).status = activity; };
    };
    // Each step begins where the previous one stopped the clock. Card b is answered at 0.3 and
    // drops at 0.6, so c asks while the plate is held. The two answered at 2.0 drop at 2.3, so 2.5
    // finds the plate held but not yet releasing.
    const std::vector<Step> steps = {
        {"one of two asks is answered", status("a", AgentActivity::working), {"a"}, 0.3},
        {"the other is answered", status("b", AgentActivity::idle), {"b"}, 0.6},
        {"a quiet card asks", status("c", AgentActivity::needsInput), {"c"}, 0.7},
        {"a card that did not move", [](ResolutionCenter::Sessions&) {}, {"a"}, 1.5},
        {"the ask is answered", status("c", AgentActivity::idle), {"c"}, 1.8},
        {"two ask at once", [](ResolutionCenter::Sessions& cards) {
             cards.at("a").status = AgentActivity::needsInput;
             cards.at("b").status = AgentActivity::needsInput;
         }, {"a", "b"}, 2.0},
        {"both answered", [](ResolutionCenter::Sessions& cards) {
             cards.at("a").status = AgentActivity::idle;
             cards.at("b").status = AgentActivity::working;
         }, {"a", "b"}, 2.5},
    };

    ManualSchedule walkedClock;
    ResolutionCenter walked{walkedClock.schedule(), [] { return false; }};
    int heldHeard = 0;
    int walkedHeldHeard = 0;
    QObject::connect(&center, &ResolutionCenter::plateHeldChanged, [&] { ++heldHeard; });
    QObject::connect(&walked, &ResolutionCenter::plateHeldChanged, [&] { ++walkedHeldHeard; });
    ResolutionCenter::Sessions cards =
        sessions({{"a", AgentActivity::needsInput}, {"b", AgentActivity::needsInput}, {"c", AgentActivity::idle}});
    center.observe(cards);
    walked.observe(cards);
    for (const Step& step : steps) {
        step.change(cards);
        center.observe(cards, step.moved);
        walked.observe(cards);
        EXPECT_EQ(center.rows(), walked.rows()) << step.name;
        // Compared before the clocks move, so it catches a plate signal that one observe sends and
        // the other does not.
        EXPECT_EQ(heldHeard, walkedHeldHeard) << step.name;
        clock.advanceTo(step.advanceTo);
        walkedClock.advanceTo(step.advanceTo);
        EXPECT_EQ(center.rows(), walked.rows()) << step.name;
        EXPECT_EQ(center.plateHeld(), walked.plateHeld()) << step.name;
        EXPECT_EQ(center.plateReleasing(), walked.plateReleasing()) << step.name;
    }
}

} // namespace
} // namespace torvel
