/*
 * Exercises the store's records: bounded histories of hover decisions and jump outcomes, the log
 * lines written along with them, and the current jump failure of each session. A jump outcome goes
 * into the history and also updates the failure map, which emits jumpFailuresChanged only when its
 * content changes. Dismissing a failure takes it off the map and remembers the session until
 * beginJump starts the next generation. Time comes from the fixture's clock, so timestamps can be
 * compared exactly.
 */
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Records/Records.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;

class AppStateRecordsTest : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    // Bound to the fixture's store, so fixture has to be declared first: members are initialized
    // in declaration order.
    AppState& store = fixture.appState();

    // Picks the messages of one category out of the fixture's log sink in the order they were
    // logged, so lines of other categories do not disturb an exact comparison.
    std::vector<std::string> logged(const std::string& category) const {
        std::vector<std::string> messages;
        for (const LogLine& line : fixture.environment.logSink->lines()) {
            if (line.category == category) messages.push_back(line.message);
        }
        return messages;
    }
};

TEST_F(AppStateRecordsTest, hoverGateRecordsTheMomentAndLogsTheDetailAfterTheMode) {
    fixture.addCard("s1");
    store.setSurface(IslandSurface::approvalCard("s1"));
    store.setActiveSessionId("s1");
    store.records().recordHoverGate("expanded", true, "");
    fixture.advance(1);
    // Surface and active session change after the first record, so the checks below show that a
    // record keeps the values of its own moment and does not follow the store.
    store.setSurface(IslandSurface::collapsed());
    store.setActiveSessionId(std::nullopt);
    store.records().recordHoverGate("collapse-declined-hovered", false, "pointer on \"pill\"");

    ASSERT_EQ(store.records().recentHoverGates().size(), 2u);
    const HoverGateRecord& first = store.records().recentHoverGates()[0];
    EXPECT_EQ(first.timestamp, addingSeconds(fixture.now, -1));
    EXPECT_TRUE(first.hovering);
    EXPECT_EQ(first.decision, "expanded");
    EXPECT_EQ(first.surface, "approvalCard(sessionId: \"s1\")");
    EXPECT_EQ(first.activeSessionId, "s1");
    EXPECT_EQ(first.runLoopMode, "none");  // no event loop turns inside a test body
    EXPECT_EQ(first.detail, "");
    EXPECT_EQ(store.records().recentHoverGates()[1].surface, "collapsed");
    EXPECT_EQ(store.records().recentHoverGates()[1].activeSessionId, std::nullopt);

    // The detail comes last and its quotes are not escaped. An empty detail adds nothing after the
    // mode, and a missing active session is written as nil.
    EXPECT_EQ(logged("Hover"),
              (std::vector<std::string>{
                  "hover gate decision=expanded hovering=true surface=approvalCard(sessionId: \"s1\") active=s1 "
                  "mode=none",
                  "hover gate decision=collapse-declined-hovered hovering=false surface=collapsed active=nil "
                  "mode=none pointer on \"pill\""}));
}

TEST_F(AppStateRecordsTest, hoverGateNamesTheEventLoopItRanIn) {
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        store.records().recordHoverGate("received", true);
        // This loop starts while the outer loop's timer callback is still running, so two loops
        // are active when the second record is made and its mode reads nested instead of default.
        QEventLoop nested;
        QTimer::singleShot(0, &nested, [&] {
            store.records().recordHoverGate("click-open", true);
            nested.quit();
        });
        // Blocks until the inner timer has quit the nested loop; the outer loop is told to quit
        // after that, so both records exist when outer.exec() returns.
        nested.exec();
        outer.quit();
    });
    outer.exec();
    ASSERT_EQ(store.records().recentHoverGates().size(), 2u);
    EXPECT_EQ(store.records().recentHoverGates()[0].runLoopMode, "default");
    EXPECT_EQ(store.records().recentHoverGates()[1].runLoopMode, "nested");
}

TEST_F(AppStateRecordsTest, bothRingsKeepTheNewestFifty) {
    // One entry more than the rings hold. Entry 1 is pushed out, so the front, which is the
    // oldest, is 2 and the back is 51.
    for (int index = 1; index <= 51; ++index) {
        store.records().recordHoverGate("received", false, std::to_string(index));
        store.records().recordJumpOutcome(JumpOutcome::succeeded("herdr"), std::to_string(index), false);
    }
    ASSERT_EQ(store.records().recentHoverGates().size(), 50u);
    EXPECT_EQ(store.records().recentHoverGates().front().detail, "2");
    EXPECT_EQ(store.records().recentHoverGates().back().detail, "51");
    ASSERT_EQ(store.records().recentJumpOutcomes().size(), 50u);
    EXPECT_EQ(store.records().recentJumpOutcomes().front().sessionId, "2");
    EXPECT_EQ(store.records().recentJumpOutcomes().back().sessionId, "51");
}

TEST_F(AppStateRecordsTest, theLastJumpOfACardDecidesItsFailure) {
    int announcements = 0;
    QObject::connect(&store, &AppState::jumpFailuresChanged, [&] { ++announcements; });
    const JumpFailure paneGone = JumpFailure::paneNotFound("%3");
    const JumpFailure detached = JumpFailure::noForegroundClient();

    // The failures and the count are what is expected after the step, and the count runs on over
    // the whole sequence, so the steps cannot be reordered or run alone.
    struct Step {
        JumpOutcome outcome;
        std::string session;
        std::map<std::string, JumpFailure> failures;
        int announcements;
    };
    // The count follows changes of the map, not calls. The first failure makes it 1, its repeat
    // leaves it there, s2 makes it 2, the success that removes s1 makes it 3, and notApplicable,
    // which clears a failure just as success does, makes it 4. The last step finds nothing to
    // remove.
    const std::vector<Step> steps{
        {JumpOutcome::failed(paneGone), "s1", {{"s1", paneGone}}, 1},
        {JumpOutcome::failed(paneGone), "s1", {{"s1", paneGone}}, 1},  // the same failure again
        {JumpOutcome::failed(detached), "s2", {{"s1", paneGone}, {"s2", detached}}, 2},
        {JumpOutcome::succeeded("herdr"), "s1", {{"s2", detached}}, 3},
        {JumpOutcome::notApplicable(), "s2", {}, 4},
        {JumpOutcome::notApplicable(), "s2", {}, 4},
    };
    for (const Step& step : steps) {
        store.records().recordJumpOutcome(step.outcome, step.session, false);
        EXPECT_EQ(store.records().jumpFailures(), step.failures) << step.outcome.description();
        EXPECT_EQ(announcements, step.announcements) << step.outcome.description();
    }
    EXPECT_EQ(store.property("jumpFailureSessionIds").toStringList(), QStringList());
}

TEST_F(AppStateRecordsTest, jumpOutcomesAreRecordedAndLoggedWithTheirDescription) {
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::paneHeldElsewhere("%3", "/work/app")), "s1", true);
    fixture.advance(2);
    store.records().recordJumpOutcome(JumpOutcome::succeeded("claude-app"), "s1", false);
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::terminalScriptingError(-1743)), "s2", false);
    store.records().recordJumpOutcome(JumpOutcome::notApplicable(), "s3", false);

    ASSERT_EQ(store.records().recentJumpOutcomes().size(), 4u);
    // The clock moved on by 2 seconds after this jump was recorded, so its time is two seconds
    // before the fixture's present.
    EXPECT_EQ(store.records().recentJumpOutcomes()[0],
              (JumpOutcomeRecord{addingSeconds(fixture.now, -2), "s1",
                                           JumpOutcome::failed(JumpFailure::paneHeldElsewhere("%3", "/work/app")),
                                           true}));
    EXPECT_EQ(logged("Jump"),
              (std::vector<std::string>{
                  "jump outcome session=s1 outcome=failed(paneHeldElsewhere(paneID: \"%3\", folder: \"/work/app\")) "
                  "retry=true",
                  "jump outcome session=s1 outcome=succeeded(via: \"claude-app\") retry=false",
                  "jump outcome session=s2 outcome=failed(terminalScriptingError(code: -1743)) retry=false",
                  "jump outcome session=s3 outcome=notApplicable retry=false"}));
}

TEST_F(AppStateRecordsTest, aDismissedFailureStaysDismissedUntilTheNextJumpBegins) {
    EXPECT_EQ(store.records().beginJump(), 1u);
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::helperNotFound("tmux")), "s1", false);
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::helperNotFound("tmux")), "s2", false);

    // Counting starts after both failures are recorded, so the single announcement expected below
    // comes from dismissing s1.
    int announcements = 0;
    QObject::connect(&store, &AppState::jumpFailuresChanged, [&] { ++announcements; });
    store.records().dismissJumpFailure("s1");
    store.records().dismissJumpFailure("s3");  // nothing to take away
    EXPECT_EQ(store.records().jumpFailures().size(), 1u);
    EXPECT_TRUE(store.records().jumpFailures().contains("s2"));
    // A dismissal is remembered even for a session that has no failure: s3 is in the set although
    // the map did not change for it.
    EXPECT_EQ(store.records().dismissedJumpFailureSessionIDs(), (std::set<std::string>{"s1", "s3"}));
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(store.property("jumpFailureSessionIds").toStringList(), QStringList{"s2"});

    // The presenter's late failure of the same jump finds the card dismissed and the generation
    // unchanged; the next jump clears the dismissals.
    EXPECT_EQ(store.records().jumpGeneration(), 1u);
    EXPECT_EQ(store.records().beginJump(), 2u);
    EXPECT_TRUE(store.records().dismissedJumpFailureSessionIDs().empty());
    store.records().recordJumpOutcome(JumpOutcome::failed(JumpFailure::helperNotFound("tmux")), "s1", false);
    EXPECT_TRUE(store.records().jumpFailures().contains("s1"));

    // Unlike dismissing, forgetting takes the failure away without marking the session, so the
    // dismissed set stays empty.
    store.records().forgetJumpFailure("s1");
    EXPECT_FALSE(store.records().jumpFailures().contains("s1"));
    EXPECT_TRUE(store.records().dismissedJumpFailureSessionIDs().empty());
}

} // namespace
} // namespace torvel
