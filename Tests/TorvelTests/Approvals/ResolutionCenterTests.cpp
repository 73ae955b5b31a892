#include "Torvel/Approvals/ResolutionCenter.h"

#include "TorvelTests/Approvals/ManualSchedule.h"

#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::ManualSchedule;

class ResolutionCenterTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(center.warmth("a"), 1.0) << "warm within the observe that admitted it";
    EXPECT_EQ(center.frozen("a")->status, AgentActivity::needsInput);
    EXPECT_EQ(center.coolingSnapshots().size(), 1u);

    struct Moment {
        double at;
        bool cooling;
        double warmth;
        bool held, releasing;
    };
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
    center.holdEmptyPlate();
    clock.advanceTo(0.4);
    EXPECT_TRUE(center.plateReleasing()) << "the second hold did not restart the timer";
    center.holdEmptyPlate();
    clock.advanceTo(0.62);
    EXPECT_FALSE(center.plateHeld());
    center.drop("unknown");
    EXPECT_EQ(center.warmth("unknown"), 1.0);
}

} // namespace
} // namespace torvel
