/*
 * Tests what the presenter does around an attempt to jump: recording the outcome, playing a sound,
 * opening the list, retrying a blocked switch and handling steps that arrive late. PresenterRig
 * fills the presenter's context with lambdas over its own fields, so a test scripts the answers
 * and runs delayed work by hand. An attempt also hands over two callbacks, which the rig keeps for
 * the test to call later. Many tests change something between the attempt and runPending, to see
 * whether the waiting step still applies.
 */
#include "Torvel/Jump/JumpPresentation.h"

#include "Torvel/Store/Records/Records.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <deque>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// A presenter whose attempts answer from a script, whose main-thread work waits in a queue the
// test runs, and whose frontmost window the test sets.
struct PresenterRig {
    // Must come first: the two references below bind into it, and members are initialised in the
    // order of their declaration.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::deque<JumpOutcome> answers;
    std::vector<std::string> attempts;
    std::vector<std::string> sounds;
    // The process that owns the frontmost window. Empty stands for nothing in front.
    std::optional<std::int32_t> frontmost = 40;
    std::vector<std::pair<double, std::function<void()>>> pending;
    // The callbacks of the latest attempt only. A test that jumps again has to copy them
    // beforehand.
    TerminalActivator::DeferredFailure lastDeferred;
    TerminalActivator::ResumeOnMain lastResume;
    std::set<std::int32_t> livePids;
    std::vector<std::set<std::string>> islandLiveSeen;
    std::vector<std::vector<JumpPresentation::Environment>> peersSeen;
    JumpPresenter presenter;

    // The lambdas capture `this`, so a rig has to stay where it was built; a copied or moved one
    // would still answer from the old object.
    PresenterRig() {
        auto context = std::make_shared<JumpPresentation::Context>();
        context->activate = [this](const SessionSnapshot&, const std::string& sessionId,
                                   const std::vector<JumpPresentation::Environment>& peers,
                                   const std::set<std::string>& islandLive, const DaemonCodexJumpContext&,
                                   const TerminalActivator::DeferredFailure& onDeferredFailure,
                                   const TerminalActivator::ResumeOnMain& resume) {
            attempts.push_back(sessionId);
            lastResume = resume;
            peersSeen.push_back(peers);
            islandLiveSeen.push_back(islandLive);
            lastDeferred = onDeferredFailure;
            // Once the script is used up an attempt succeeds as "app", so tests that need no
            // particular answer can leave `answers` empty.
            JumpOutcome next = answers.empty() ? JumpOutcome::succeeded("app") : answers.front();
            if (!answers.empty()) answers.pop_front();
            return next;
        };
        context->frontmostPid = [this] { return frontmost; };
        // Nothing runs here. The delay is stored beside the work, so a test can check it and can
        // act before the step happens.
        context->onMainThreadAfter = [this](double seconds, std::function<void()> work) {
            pending.emplace_back(seconds, std::move(work));
        };
        context->now = [this] { return fixture.now; };
        // Only the pid is compared; the start time plays no part in this rig.
        context->isLive = [this](const ProcessIdentity& identity) { return livePids.contains(identity.pid); };
        context->playSound = [this](const std::string& sound) { sounds.push_back(sound); };
        presenter = JumpPresentation::make(context);
    }

    JumpOutcome jump(const std::string& id) { return presenter.jump(store.sessionMap().at(id), id, appState); }

    // Runs what was queued, in order; work it queues waits for the next call.
    std::vector<double> runPending() {
        // A step may append to `pending`, which would invalidate a loop running over it, so the
        // loop goes over a local vector.
        auto work = std::move(pending);
        pending.clear();
        std::vector<double> delays;
        for (auto& [delay, step] : work) {
            delays.push_back(delay);
            step();
        }
        return delays;
    }
};

// The argument true marks the kind of block that is retried; the table below uses false for the
// setting being off.
const JumpOutcome blocked = JumpOutcome::failed(JumpFailure::spaceSwitchBlocked(true));

} // namespace

TEST(JumpPresenter, aSuccessIsQuietAndClearsAnEarlierFailure) {
    PresenterRig rig;
    rig.fixture.addCard("s1");
    rig.answers = {JumpOutcome::failed(JumpFailure::noForegroundClient()), JumpOutcome::succeeded("tmux")};
    // With the list already open, the failure has no surface to change.
    rig.store.setSurface(IslandSurface::sessionList());
    rig.jump("s1");
    EXPECT_TRUE(rig.store.records().jumpFailures().contains("s1"));
    EXPECT_EQ(rig.sounds, (std::vector<std::string>{"8bit_error"}));
    EXPECT_EQ(rig.store.activeSessionId(), std::optional<std::string>("s1"));
    EXPECT_EQ(rig.store.surface(), IslandSurface::sessionList());

    // Closed again for the second jump, because a success must leave the island closed where a
    // failure would open it.
    rig.store.setSurface(IslandSurface::collapsed());
    EXPECT_EQ(rig.jump("s1"), JumpOutcome::succeeded("tmux"));
    EXPECT_FALSE(rig.store.records().jumpFailures().contains("s1"));
    EXPECT_EQ(rig.sounds.size(), 1u);
    EXPECT_EQ(rig.store.surface(), IslandSurface::collapsed());
    EXPECT_EQ(rig.store.sessionMap().at("s1").lastStirAt, rig.fixture.now);
    // This kind of failure arms no retry, and neither does the success.
    EXPECT_TRUE(rig.pending.empty());
}

TEST(JumpPresenter, aFailureOpensTheListOnlyFromTheClosedIsland) {
    for (const IslandSurface& before : {IslandSurface::collapsed(), IslandSurface::sessionList(),
                                        IslandSurface::approvalCard("s1")}) {
        PresenterRig rig;
        rig.fixture.addCard("s1");
        rig.store.setSurface(before);
        rig.answers = {JumpOutcome::failed(JumpFailure::noForegroundClient())};
        rig.jump("s1");
        // Only a closed island changes. An open list or an approval card stays, so a failure does
        // not cover what the user is looking at.
        const IslandSurface expected =
            before.kind() == IslandSurface::Kind::collapsed ? IslandSurface::sessionList() : before;
        EXPECT_EQ(rig.store.surface(), expected);
    }
}

TEST(JumpPresenter, retriesABlockedSwitchOnceWhileTheSameWindowOwnerIsInFront) {
    struct Case {
        const char* name;
        JumpOutcome failure;
        // Runs after the first attempt has failed and before the queued work, which is the time a
        // user would have to change something.
        std::function<void(PresenterRig&)> meanwhile;
        bool retried;
    };
    // A retry needs all of these at once: a block marked true, owner 40 still in front, no newer
    // jump begun and the failure not dismissed. Each row after the first breaks one of them.
    const std::vector<Case> cases{
        {"same owner in front", blocked, [](PresenterRig&) {}, true},
        {"another owner in front", blocked, [](PresenterRig& rig) { rig.frontmost = 41; }, false},
        {"nothing in front", blocked, [](PresenterRig& rig) { rig.frontmost.reset(); }, false},
        {"another jump began", blocked, [](PresenterRig& rig) { rig.store.records().beginJump(); }, false},
        {"the user dismissed the failure", blocked, [](PresenterRig& rig) { rig.store.records().dismissJumpFailure("s1"); },
         false},
        {"the setting is off", JumpOutcome::failed(JumpFailure::spaceSwitchBlocked(false)), [](PresenterRig&) {},
         false},
        {"another failure", JumpOutcome::failed(JumpFailure::noForegroundClient()), [](PresenterRig&) {}, false},
    };
    for (const Case& c : cases) {
        PresenterRig rig;
        rig.fixture.addCard("s1");
        // The second answer is used only if a retry happens.
        rig.answers = {c.failure, JumpOutcome::succeeded("herdr")};
        rig.jump("s1");
        c.meanwhile(rig);
        const std::vector<double> delays = rig.runPending();
        EXPECT_EQ(rig.attempts.size(), c.retried ? 2u : 1u) << c.name;
        // The one sound belongs to the first failure; the retry adds none.
        EXPECT_EQ(rig.sounds.size(), 1u) << c.name;
        // Delays are checked only here, as a row without a retry may still have queued a step that
        // then declined.
        if (c.retried) {
            EXPECT_EQ(delays, (std::vector<double>{0.9})) << c.name;
            EXPECT_FALSE(rig.store.records().jumpFailures().contains("s1")) << c.name;
            ASSERT_FALSE(rig.store.records().recentJumpOutcomes().empty());
            EXPECT_TRUE(rig.store.records().recentJumpOutcomes().back().wasRetry) << c.name;
        }
        rig.runPending();
        EXPECT_LE(rig.attempts.size(), 2u) << c.name;   // never a second retry
    }
}

TEST(JumpPresenter, aLateBlockedSwitchIsRetriedOnceToo) {
    PresenterRig rig;
    rig.fixture.addCard("s1");
    rig.frontmost = 40;
    rig.answers = {JumpOutcome::succeeded("herdr"), JumpOutcome::succeeded("herdr")};
    rig.jump("s1");
    // The attempt had answered with success; the block is reported afterwards through the callback
    // it was given.
    rig.lastDeferred(JumpFailure::spaceSwitchBlocked(true));
    rig.runPending();   // the failure shows and arms the retry
    EXPECT_TRUE(rig.store.records().jumpFailures().contains("s1"));
    // Two rounds are needed: the first records the late failure, the second runs the retry that it
    // armed after 0.9 seconds.
    EXPECT_EQ(rig.runPending(), (std::vector<double>{0.9}));
    ASSERT_EQ(rig.attempts.size(), 2u);
    rig.lastDeferred(JumpFailure::spaceSwitchBlocked(true));   // the retry fails late as well
    rig.runPending();
    rig.runPending();
    EXPECT_EQ(rig.attempts.size(), 2u);
    // The late failure of the retry brings neither a third attempt nor a second sound.
    EXPECT_EQ(rig.sounds.size(), 1u);
}

TEST(JumpPresenter, aLateFailureShowsOnlyForTheJumpThatIsStillCurrent) {
    struct Case {
        const char* name;
        std::function<void(PresenterRig&)> meanwhile;
        bool shown;
    };
    const std::vector<Case> cases{
        {"still current", [](PresenterRig&) {}, true},
        {"another card was clicked", [](PresenterRig& rig) { rig.jump("s2"); }, false},
        {"the card is gone", [](PresenterRig& rig) { rig.store.sessions().erase("s1"); }, false},
    };
    for (const Case& c : cases) {
        PresenterRig rig;
        rig.fixture.addCard("s1");
        rig.fixture.addCard("s2");
        rig.store.setSurface(IslandSurface::sessionList());
        EXPECT_EQ(rig.jump("s1"), JumpOutcome::succeeded("app"));
        // Copied before `meanwhile`, since a jump to s2 would replace lastDeferred with its own
        // callback.
        const TerminalActivator::DeferredFailure late = rig.lastDeferred;
        c.meanwhile(rig);
        late(JumpFailure::remoteControlDisabled("kitty"));
        EXPECT_FALSE(rig.store.records().jumpFailures().contains("s1")) << c.name;   // not before the main thread runs it
        rig.runPending();
        EXPECT_EQ(rig.store.records().jumpFailures().contains("s1"), c.shown) << c.name;
        // A late failure that no longer applies is silent as well as invisible.
        EXPECT_EQ(rig.sounds.size(), c.shown ? 1u : 0u) << c.name;
    }
}

TEST(JumpPresenter, theRestOfAJumpAfterHerdrRunsOnlyWhileItIsStillCurrent) {
    for (const bool anotherJump : {false, true}) {
        PresenterRig rig;
        rig.fixture.addCard("s1");
        rig.fixture.addCard("s2");
        rig.jump("s1");
        // Kept from the first jump, because the jump to s2 overwrites lastResume.
        const TerminalActivator::ResumeOnMain resume = rig.lastResume;
        ASSERT_TRUE(resume);
        if (anotherJump) rig.jump("s2");
        bool ran = false;
        resume([&ran] { ran = true; });
        EXPECT_FALSE(ran);   // queued for the main thread, not run on the pool thread
        rig.runPending();
        // The rest of the first jump is dropped once another has begun, so it cannot bring an
        // older card's window forward over the newer one.
        EXPECT_EQ(ran, !anotherJump);
    }
}

TEST(JumpPresenter, itsLateStepsDoNothingOnceTheStoreIsGone) {
    PresenterRig rig;
    rig.fixture.addCard("s1");
    rig.answers = {blocked};
    rig.jump("s1");   // fails at once and arms the silent retry
    const TerminalActivator::DeferredFailure late = rig.lastDeferred;
    const TerminalActivator::ResumeOnMain resume = rig.lastResume;
    // Three steps of the jump are still open at this point: the queued retry, the late failure and
    // the resume. After this the test reads only the rig's own lists and not rig.store.
    rig.fixture.endStore();
    late(JumpFailure::remoteControlDisabled("kitty"));
    bool ran = false;
    resume([&ran] { ran = true; });
    // Run twice, in case a step of the first round queues another.
    rig.runPending();
    rig.runPending();
    EXPECT_EQ(rig.attempts.size(), 1u);
    // This sound is from the failure before the store ended.
    EXPECT_EQ(rig.sounds.size(), 1u);
    EXPECT_FALSE(ran);
}

TEST(JumpPresenter, gathersPeersAndIslandLiveCards) {
    PresenterRig rig;
    for (const char* id : {"c", "a", "b", "d", "e", "f"}) rig.fixture.addCard(id);
    // Each card is set up only once all are added: adding replaces the map.
    StoreCore::Sessions& cards = rig.store.sessions();
    // Jumping to c must not list c's own environment among the peers. The cards b, d, e and f add
    // no entry, so only a's socket is expected.
    cards.at("c").capturedEnvironment = {{"HERDR_SOCKET_PATH", "/c"}};
    cards.at("a").capturedEnvironment = {{"HERDR_SOCKET_PATH", "/a"}};
    cards.at("d").archived = true;   // archived without a recorded pid
    cards.at("e").cliPid = 700;      // no longer running
    cards.at("f").cliPid = 701;
    cards.at("f").claudeAgentListIdentity = ClaudeAgentList::Identity{};
    cards.at("f").claudeAgentListIdentity->sessionID = "agent-list-f";
    // Of the two recorded pids only 701 counts as running, which keeps f and drops e.
    rig.livePids = {701};
    rig.jump("c");
    ASSERT_EQ(rig.peersSeen.size(), 1u);
    EXPECT_EQ(rig.peersSeen[0], (std::vector<JumpPresentation::Environment>{{{"HERDR_SOCKET_PATH", "/a"}}}));
    // Cards a, b and c have no recorded pid and are not archived, so they count as live. Card f
    // adds two names, its own id and that of its agent list entry.
    EXPECT_EQ(rig.islandLiveSeen[0], (std::set<std::string>{"a", "b", "c", "f", "agent-list-f"}));
}

} // namespace torvel
