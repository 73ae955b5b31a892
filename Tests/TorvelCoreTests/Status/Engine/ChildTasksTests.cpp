/*
 * Drives the status engine with what is known about child tasks and checks how the card answers:
 * which asks open, which status it takes, and whether a child-task episode runs. Observations
 * carry the complete current picture, so an ask closes when its id is absent from the next one.
 * Hooks of single children are the second way in, and both ways act on the same episode flag.
 * Tests prepare the snapshot by hand, apply one input at a time and read the same snapshot back,
 * so extra state has to be in place before the input that settles the card.
 */
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Fixed base time for cards that are rebuilt within a test and for the records put on them, so
// that timestamps can be compared exactly.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// GoogleTest builds a new fixture for each TEST_F, but the rows of a table share one. Loops
// therefore assign a new SessionSnapshot first, or the asks and episode of one row would leak into
// the next.
class ChildTasks : public ::testing::Test, public torvel::testing::StatusEngineFixture {
protected:
    // A reference, so assigning a new SessionSnapshot to it overwrites the fixture's card in
    // place.
    SessionSnapshot& snapshot = card;

    // `waiting` replaces the previous set and adds nothing to it: passing {} answers every child's
    // ask at once. `working` says whether some child is running.
    void observe(std::set<std::string> waiting, bool working) {
        engine.apply(StatusInput::childTasksObserved(ChildTaskObservation{std::move(waiting), working}), snapshot);
    }

    // Writes to the snapshot without going through the engine, so the card's status does not react
    // until the next input is applied. A second call replaces the subagent, since the key is
    // fixed.
    void addSubagent(AgentActivity status) {
        SubagentState subagent("agent-1", "Explore", clock);
        subagent.status = status;
        snapshot.subagents.insert_or_assign("agent-1", subagent);
    }

    // Keeps the order of openPrompts, so comparisons also check which ask comes first.
    std::vector<std::string> openIds() const {
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : snapshot.openPrompts) ids.push_back(prompt.id);
        return ids;
    }
};

// The ask the engine is expected to open for a waiting child: a permission ask of child-task
// origin, stamped with the time of the observation that first reported it.
OpenPrompt childAsk(const std::string& id, TimePoint at) {
    return OpenPrompt{id, PromptKind::permission, PromptOrigin::childTask, at};
}

} // namespace

TEST_F(ChildTasks, waitingChildrenOpenAsksOnceInIdOrder) {
    now = addingSeconds(t0, 5);
    // The ids are passed as b, a, yet the std::set hands them over sorted, which is why the
    // expected asks are a, b.
    observe({"child-task:b", "child-task:a"}, false);
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);
    EXPECT_EQ(snapshot.openPrompts, (std::vector<OpenPrompt>{childAsk("child-task:a", now), childAsk("child-task:b", now)}));
    // No child works here, but the card was not busy either, so the waiting children alone start
    // the episode.
    EXPECT_TRUE(snapshot.childTaskRunning());

    const std::vector<OpenPrompt> before = snapshot.openPrompts;
    // The clock moves from t0+5 to t0+10 before the same observation is repeated. If the asks were
    // opened again they would carry the later time and differ from `before`.
    now = addingSeconds(t0, 10);
    observe({"child-task:b", "child-task:a"}, false);
    EXPECT_EQ(snapshot.openPrompts, before);
}

// A card that already works for its own reasons turns to needsInput, but the episode flag stays
// off. The flag tells later observations whether the children are what keeps the card running.
TEST_F(ChildTasks, anAskOnABusyCardDoesNotStartTheEpisode) {
    snapshot.status = AgentActivity::working;
    observe({"child-task:a"}, false);
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);
    EXPECT_FALSE(snapshot.childTaskRunning());

    // An ask of another origin with the same id is not opened twice either.
    snapshot = SessionSnapshot{t0, clock};
    engine.apply(StatusInput::promptOpened(OpenPrompt{"child-task:a", PromptKind::question, PromptOrigin::socket, t0}),
                 snapshot);
    observe({"child-task:a"}, false);
    EXPECT_EQ(snapshot.openPrompts.size(), 1u);
    // The id alone decides what counts as a duplicate. The socket origin shows that the first ask
    // was left in place and not replaced by one of child-task origin.
    EXPECT_EQ(snapshot.openPrompts.front().origin, PromptOrigin::socket);
}

// When the last ask goes, the card takes its status from whatever else is going on. A limit stall
// beats a working child, a working subagent and background work together; without a stall, a
// working child or subagent gives working, young background work gives workingBackground, and
// nothing at all gives idle.
TEST_F(ChildTasks, theLastAnsweredAskSettlesTheCard) {
    struct Case {
        std::string name;
        bool working = false;
        // Status of a subagent to add, or nullopt for a card without one.
        std::optional<AgentActivity> subagent;
        bool limitStall = false;
        bool youngBackgroundWork = false;
        AgentActivity status = AgentActivity::idle;
        // Expected childTaskRunning() afterwards. It stays on only for a working child, not for a
        // subagent or background work.
        bool episode = false;
    };
    // In the third row the subagent itself waits for input, and that still counts as being at
    // work: the card ends as working. An idle subagent does not count.
    const std::vector<Case> cases{
        {"nothing else runs", false, std::nullopt, false, false, AgentActivity::idle, false},
        {"a child works", true, std::nullopt, false, false, AgentActivity::working, true},
        {"only a subagent works", false, AgentActivity::needsInput, false, false, AgentActivity::working, false},
        {"a resting subagent", false, AgentActivity::idle, false, false, AgentActivity::idle, false},
        {"a limit stall wins", true, AgentActivity::working, true, true, AgentActivity::idle, false},
        {"young background work", false, std::nullopt, false, true, AgentActivity::workingBackground, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = SessionSnapshot{t0, clock};
        observe({"child-task:a"}, false);
        // Without an open ask the next observation would have nothing to remove, and the row would
        // not test the settling, so the test stops here.
        ASSERT_EQ(snapshot.status, AgentActivity::needsInput);
        // The subagent, stall and background task are added while the ask is still open, because
        // the status is worked out when the ask is removed.
        if (c.subagent) addSubagent(*c.subagent);
        if (c.limitStall) {
            snapshot.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, t0, LimitStall::Source::transcript);
        }
        if (c.youngBackgroundWork) {
            snapshot.backgroundTasks = {BackgroundTask("toolu_1", "b1", "server", t0, false, false, false)};
        }
        observe({}, c.working);
        EXPECT_TRUE(snapshot.openPrompts.empty());
        EXPECT_EQ(snapshot.status, c.status);
        EXPECT_EQ(snapshot.childTaskRunning(), c.episode);
    }
}

// Removing a child's ask must not rest a card that has another reason to ask, be it an ask of
// another origin or an unseen failure.
TEST_F(ChildTasks, aCardAskingForAnotherReasonKeepsAsking) {
    engine.apply(StatusInput::promptOpened(OpenPrompt{"p1", PromptKind::permission, PromptOrigin::socket, t0}),
                 snapshot);
    observe({"child-task:a"}, false);
    observe({}, false);
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);
    // p1 was missing from both observations and still stays open: only asks of child-task origin
    // follow the observed set.
    EXPECT_EQ(openIds(), std::vector<std::string>{"p1"});

    // Without any ask removed, an unrelated observation leaves the ask alone.
    snapshot = SessionSnapshot{t0, clock};
    engine.apply(StatusInput::promptOpened(OpenPrompt{"p1", PromptKind::question, PromptOrigin::socket, t0}),
                 snapshot);
    observe({}, false);
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);

    // An unseen failure keeps the card asking after its child's ask went.
    snapshot = SessionSnapshot{t0, clock};
    observe({"child-task:a"}, false);
    // Set after the child's ask has opened, so that the failure is the one reason left when the
    // ask goes.
    snapshot.failure = FailureInfo{"boom", std::nullopt, t0};
    observe({}, false);
    EXPECT_EQ(snapshot.status, AgentActivity::needsInput);
}

// A dismissal is remembered by id for as long as observations keep reporting that wait. Without
// this memory the next observation would open the ask again right away.
TEST_F(ChildTasks, aDismissedWaitStaysDismissedWhileItLasts) {
    observe({"child-task:a"}, false);
    engine.apply(StatusInput::needsYouDismissed(), snapshot);
    // The dismissal closes the ask and moves its id to the dismissed set, and the following steps
    // depend on both.
    ASSERT_EQ(snapshot.dismissedChildTaskWaits, std::set<std::string>{"child-task:a"});
    ASSERT_TRUE(snapshot.openPrompts.empty());

    observe({"child-task:a"}, false);
    EXPECT_TRUE(snapshot.openPrompts.empty());
    EXPECT_NE(snapshot.status, AgentActivity::needsInput);

    // The id is no longer waiting, so it is forgotten. A later wait with the same id is a new one
    // and asks again.
    observe({}, false);
    EXPECT_TRUE(snapshot.dismissedChildTaskWaits.empty());
    observe({"child-task:a"}, false);
    EXPECT_EQ(openIds(), std::vector<std::string>{"child-task:a"});
}

// A working child moves a card at rest to working and starts an episode, also from finishedFlare.
// Under a limit stall the card stays idle and no episode starts.
TEST_F(ChildTasks, aWorkingChildWakesARestingCardUnlessSomethingHoldsIt) {
    struct Case {
        std::string name;
        AgentActivity from = AgentActivity::idle;
        bool limitStall = false;
        bool unseenFailure = false;
        AgentActivity status = AgentActivity::working;
        bool episode = true;
    };
    const std::vector<Case> cases{
        {"idle", AgentActivity::idle, false, false, AgentActivity::working, true},
        {"just finished", AgentActivity::finishedFlare, false, false, AgentActivity::working, true},
        {"limit stall", AgentActivity::idle, true, false, AgentActivity::idle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = SessionSnapshot{t0, clock};
        snapshot.status = c.from;
        if (c.limitStall) {
            snapshot.limitStall = LimitStall::make("rate_limit", "limit hit", std::nullopt, t0, LimitStall::Source::transcript);
        }
        observe({}, true);
        EXPECT_EQ(snapshot.status, c.status);
        EXPECT_EQ(snapshot.childTaskRunning(), c.episode);
        // The observation is recorded even when the stall keeps the card idle, so this flag and
        // the episode flag can differ.
        EXPECT_TRUE(snapshot.childTaskWorkingObserved);
    }
}

TEST_F(ChildTasks, anEpisodeOnARunningCardEndsWhenTheChildrenStop) {
    snapshot.status = AgentActivity::working;
    // A working child starts the episode even on a card that is already working, unlike a child
    // that only waits.
    observe({}, true);
    EXPECT_TRUE(snapshot.childTaskRunning());
    // Repeating the observation must neither end the episode nor toggle it.
    observe({}, true);
    EXPECT_TRUE(snapshot.childTaskRunning());

    // A subagent still at work keeps the card running when the episode ends.
    addSubagent(AgentActivity::working);
    observe({}, false);
    EXPECT_FALSE(snapshot.childTaskRunning());
    EXPECT_EQ(snapshot.status, AgentActivity::working);

    // With the subagent gone, only the children keep the card running, so the end of this second
    // episode has to rest it.
    snapshot.subagents.clear();
    observe({}, true);
    ASSERT_TRUE(snapshot.childTaskRunning());
    observe({}, false);
    EXPECT_FALSE(snapshot.childTaskRunning());
    EXPECT_EQ(snapshot.status, AgentActivity::idle);

    // A card that works on its own, outside an episode, is not rested by an observation.
    snapshot.status = AgentActivity::working;
    // The episode flag is already off here, so the engine has no episode to end and leaves the
    // status alone.
    observe({}, false);
    EXPECT_EQ(snapshot.status, AgentActivity::working);
}

// Children that report through hooks are counted by id. The episode ends when the last of them
// ends, so c1 leaving changes nothing while c2 is still in the set.
TEST_F(ChildTasks, theLastHookedChildToEndRestsTheCard) {
    // Two children join the episode through their hooks.
    engine.apply(StatusInput::childTaskWorked("c1"), snapshot);
    engine.apply(StatusInput::childTaskWorked("c2"), snapshot);
    ASSERT_EQ(snapshot.status, AgentActivity::working);
    ASSERT_EQ(snapshot.childTaskEpisodeChildren, (std::set<std::string>{"c1", "c2"}));

    engine.apply(StatusInput::childTaskEnded("c1"), snapshot);
    EXPECT_TRUE(snapshot.childTaskRunning());
    EXPECT_EQ(snapshot.status, AgentActivity::working);
    engine.apply(StatusInput::childTaskEnded("c2"), snapshot);
    EXPECT_FALSE(snapshot.childTaskRunning());
    EXPECT_EQ(snapshot.status, AgentActivity::idle);

    struct Case {
        std::string name;
        AgentActivity status = AgentActivity::working;
        bool workingObserved = false;
        bool youngBackgroundWork = false;
        bool episodeEnds = true;
        AgentActivity after = AgentActivity::working;
    };
    // In the second row a working observation outranks the hooks: the last hooked child ends, yet
    // the episode goes on. In the third the episode ends, but young background work keeps the card
    // from resting, and its status stays working.
    const std::vector<Case> cases{
        {"asking card only ends the episode", AgentActivity::needsInput, false, false, true, AgentActivity::needsInput},
        {"a working observation holds the episode", AgentActivity::working, true, false, false, AgentActivity::working},
        {"young background work", AgentActivity::working, false, true, true, AgentActivity::working},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshot = SessionSnapshot{t0, clock};
        // Builds a running episode by hand with c1 as its only member, so that a single
        // childTaskEnded is the end of the last child.
        snapshot.setChildTaskRunning(true);
        snapshot.childTaskEpisodeChildren = {"c1"};
        snapshot.status = c.status;
        snapshot.childTaskWorkingObserved = c.workingObserved;
        if (c.youngBackgroundWork) {
            snapshot.backgroundTasks = {BackgroundTask("toolu_1", "b1", "server", t0, false, false, false)};
        }
        engine.apply(StatusInput::childTaskEnded("c1"), snapshot);
        EXPECT_EQ(snapshot.childTaskRunning(), !c.episodeEnds);
        EXPECT_EQ(snapshot.status, c.after);
    }
}
