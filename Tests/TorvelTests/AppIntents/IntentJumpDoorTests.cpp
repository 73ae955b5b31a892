/*
 * Checks how a request to open a session's terminal is turned into one answer. A test calls the
 * door with a session id; the replaced presenter counts the jump, records the chosen outcome in
 * the store and returns it. After a success the door hands its closing step to the replaced timer,
 * which parks it in a field, so a test can move the fixture's clock, record a late outcome and
 * then run that step by hand. The remaining tests ask the door directly for its failure sentences
 * and for the next session that needs the user.
 */
#include "Torvel/AppIntents/IntentJumpDoor.h"
#include "Torvel/Store/StoreCore.h"

#include "Torvel/Store/Records/Records.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

class IntentJumpDoorTest : public ::testing::Test {
public:
    IntentJumpDoorTest() {
        // Recorded as well as returned, so an outcome reported later in a test lands on a card
        // that already holds the one from the jump itself.
        services.presenter.jump = [this](const SessionSnapshot&, const std::string& id, AppState& on) {
            ++jumps;
            testing::plainSide(on).records().recordJumpOutcome(outcome, id, false);
            return outcome;
        };
        // Parks the step instead of running it, so no real time passes. There is one slot: a later
        // wait replaces a step that has not run.
        services.after = [this](double seconds, std::function<void()> work) {
            EXPECT_EQ(seconds, IntentJumpDoor::settleDelay);
            settle = std::move(work);
        };
    }

    SessionSnapshot& card(const std::string& id) {
        SessionSnapshot& session = fixture.addCard(id);
        session.source = "codex";
        session.cwd = "/work/" + id;
        session.status = AgentActivity::working;
        return session;
    }

    // Returns what the door answers before the call comes back, and nothing if it is waiting for
    // the settle. The callback writes to a local, so a parked step must not be run after this
    // returns; tests that settle call the door themselves and keep the answer alive.
    std::optional<IntentJumpAnswer> go(const std::optional<std::string>& id, bool showsNames = false) {
        std::optional<IntentJumpAnswer> answer;
        IntentJumpDoor::go(id, appState, showsNames, IntentStrings("en"), [&](IntentJumpAnswer given) { answer = given; },
                           services);
        return answer;
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    IntentJumpDoor::Services services;
    JumpOutcome outcome = JumpOutcome::succeeded("herdr");
    std::function<void()> settle;
    int jumps = 0;
};

TEST_F(IntentJumpDoorTest, aLateFailureWithinTheSettleWaitIsTheAnswer) {
    card("s");
    struct Case {
        const char* label;
        std::function<void(IntentJumpDoorTest&)> duringWait;
        IntentJumpAnswer::Kind kind;
    };
    const std::vector<Case> cases{
        {"a failure reported 1 s later", [](IntentJumpDoorTest& t) {
             t.fixture.advance(1);
             t.store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s", false);
         }, IntentJumpAnswer::Kind::failed},
        {"a failure only 2 s later, after the wait", {}, IntentJumpAnswer::Kind::opened},
        {"a retry's failure", [](IntentJumpDoorTest& t) {
             t.fixture.advance(1);
             t.store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "s", true);
         }, IntentJumpAnswer::Kind::opened},
        {"another card's failure", [](IntentJumpDoorTest& t) {
             t.fixture.advance(1);
             t.store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::noForegroundClient()), "other", false);
         }, IntentJumpAnswer::Kind::opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared so that the check below proves this case parked a step of its own, not one left
        // by the case before.
        settle = nullptr;
        std::optional<IntentJumpAnswer> answer;
        IntentJumpDoor::go("s", appState, false, IntentStrings("en"), [&](IntentJumpAnswer given) { answer = given; },
                           services);
        EXPECT_FALSE(answer) << "the answer waits for the settle";
        ASSERT_TRUE(settle);
        // The second case has no function here, so it settles with nothing recorded since the jump
        // and the answer stays opened.
        if (c.duringWait) c.duringWait(*this);
        settle();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->kind, c.kind);
        // The cases share one card, so the clock moves on to set the next jump apart from this
        // case's late failure.
        fixture.advance(5);
    }
}

TEST_F(IntentJumpDoorTest, answersFromTheDoorItself) {
    card("s");
    std::optional<IntentJumpAnswer> answer;
    IntentJumpDoor::go("s", appState, false, IntentStrings("en"), [&](IntentJumpAnswer given) { answer = given; },
                       services);
    ASSERT_TRUE(settle);
    fixture.advance(1);
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::multiplexerUnreachable("/tmp/h.sock")), "s", false);
    settle();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, IntentJumpAnswer::Kind::failed);
    EXPECT_NE(answer->sentence.find("herdr"), std::string::npos) << answer->sentence;
    EXPECT_EQ(answer->sentence.find("/tmp/h.sock"), std::string::npos) << "what it carried stays in the app";

    // A jump that fails outright is answered inside the call, which is why the result can be
    // dereferenced without running a settle step.
    outcome = JumpOutcome::failed(JumpFailure::noForegroundClient());
    settle = nullptr;
    EXPECT_EQ(go("s")->kind, IntentJumpAnswer::Kind::failed) << "at once, without a wait";
    EXPECT_FALSE(settle);

    outcome = JumpOutcome::notApplicable();
    EXPECT_EQ(go("s")->kind, IntentJumpAnswer::Kind::cannotOpen);
}

TEST_F(IntentJumpDoorTest, anEndedSessionIsNeitherAcknowledgedNorJumpedTo) {
    card("sealed").exitSealed = true;
    SessionSnapshot& tombstone = card("tombstone");
    tombstone.isTombstone = true;
    // The unseen failure is the probe: acknowledging the card would clear it, so finding it still
    // unseen at the end shows the door left the session alone.
    tombstone.failure = FailureInfo{"crashed", std::nullopt, fixture.now};
    for (const std::optional<std::string>& id :
         {std::optional<std::string>(), std::optional<std::string>("missing"), std::optional<std::string>("sealed"),
          std::optional<std::string>("tombstone")}) {
        EXPECT_EQ(go(id)->kind, IntentJumpAnswer::Kind::ended) << id.value_or("no id");
    }
    EXPECT_EQ(jumps, 0);
    EXPECT_TRUE(store.sessionMap().at("tombstone").holdsUnseenFailure()) << "not acknowledged";
}

TEST_F(IntentJumpDoorTest, failureSentencesWithholdTheFolderUntilNamesAreShared) {
    const IntentStrings strings("en");
    const JumpFailure held = JumpFailure::paneHeldElsewhere("%3", "/home/u/secret-project");
    EXPECT_EQ(IntentJumpDoor::failureSentence(held, false, strings).find("secret-project"), std::string::npos);
    EXPECT_NE(IntentJumpDoor::failureSentence(held, true, strings).find("secret-project"), std::string::npos);
    // Sharing names releases the folder only. The multiplexer's own detail, here the path, is
    // withheld with either setting.
    for (const bool names : {false, true}) {
        const std::string sentence =
            IntentJumpDoor::failureSentence(JumpFailure::multiplexerUnreachable("zellij at /run/x"), names, strings);
        EXPECT_NE(sentence.find("herdr"), std::string::npos) << sentence;
        EXPECT_EQ(sentence.find("/run/x"), std::string::npos) << sentence;
    }
}

TEST_F(IntentJumpDoorTest, theNextSessionIsTheFirstOfTheNeedsYouZoneThatHasNotEnded) {
    EXPECT_EQ(IntentJumpDoor::nextNeedsYouTarget(appState).kind, NextNeedsYouTarget::Kind::nothingNeedsYou);
    card("working");
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(IntentJumpDoor::nextNeedsYouTarget(appState).kind, NextNeedsYouTarget::Kind::nothingNeedsYou);
    SessionSnapshot& asking = card("asking");
    asking.status = AgentActivity::needsInput;
    // The refresh follows the change of status, so the target asked for next is judged on the new
    // state. A card that is merely working gave no target above.
    store.refreshDerivedState(fixture.now);
    const NextNeedsYouTarget target = IntentJumpDoor::nextNeedsYouTarget(appState);
    EXPECT_EQ(target.kind, NextNeedsYouTarget::Kind::session);
    EXPECT_EQ(target.sessionId, "asking");
}

} // namespace
} // namespace torvel
