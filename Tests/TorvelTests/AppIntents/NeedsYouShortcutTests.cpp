/*
 * Drives the automation that runs a user's command when an agent card begins to need them, with a
 * fake host, a scripted runner and hand-held queues instead of threads and timers. A test edits
 * cards, calls observe(), releases the grace second with passGrace() and lets the held command run
 * with finishRuns(). Each stage can therefore be checked while the next has not yet happened.
 * Preferences sit in temporary settings that the constructor fills before it builds the
 * automation.
 */
#include "Torvel/AppIntents/NeedsYouShortcut.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <deque>

namespace torvel {
namespace {

class FakeHost final : public NeedsYouShortcutHost {
public:
    Sessions sessions;
    CardRevisions moves;
    std::set<std::string> hidden;
    NeedsYouShortcutLedger book;
    bool quietNow = false;
    // Counts calls to hiddenIds(), so a test can prove that an idle refresh does not ask for the
    // hidden cards.
    int hiddenReads = 0;

    const Sessions& cards() const override { return sessions; }
    const CardRevisions& revisions() const override { return moves; }
    // The interface method is const, hence the cast to bump the counter. It is well defined
    // because the fixture's host is not a const object.
    std::set<std::string> hiddenIds() const override {
        ++const_cast<FakeHost*>(this)->hiddenReads;
        return hidden;
    }
    NeedsYouShortcutLedger& ledger() override { return book; }
    bool quiet() const override { return quietNow; }
};

// Records each run's input and answers it when the test says so.
class ScriptedRunner final : public ShortcutRunning {
public:
    // Mutable because run() is const in the interface but has to record its input.
    mutable std::vector<std::string> inputs;
    std::optional<std::vector<ShortcutEntry>> list() const override { return std::vector<ShortcutEntry>(); }
    // Succeeds at once with a fixed 0.5 seconds and leaves the launch callback uncalled, so these
    // tests cover when a run happens and what text it gets, not process handling.
    ShortcutRunOutcome run(const std::string&, const std::string& input, const OnLaunch&) const override {
        inputs.push_back(input);
        return ShortcutRunOutcome::ran(0.5);
    }
};

const TorvelClock& fixedClock() {
    static const TorvelClock clock([] { return timePointFromSecondsSince1970(1'700'000'000); });
    return clock;
}

class NeedsYouShortcutTest : public ::testing::Test {
public:
    // Settings and services are filled in before the automation is built from them. setSeedDone()
    // then ends the start-up phase; cardsThatNeedYouAtStartNeverRun builds its own instance to
    // test the time before that call.
    NeedsYouShortcutTest() {
        settings.defaults->set(true, NeedsYouShortcut::enabledKey);
        settings.defaults->set(std::string("notify"), NeedsYouShortcut::identifierKey);
        services.center = &center;
        services.shortcutRunner = runner;
        // Runs are held until `finishRuns`; grace seconds pass when `passGrace` says.
        services.shortcutDispatch = [this](std::function<void()> work) { runs.push_back(std::move(work)); };
        // Stands in for the timer: the delay is checked to be one second, and the work waits in
        // the queue until passGrace().
        services.after = [this](double seconds, std::function<void()> work) {
            EXPECT_EQ(seconds, 1);
            graces.push_back(std::move(work));
        };
        automation = std::make_unique<NeedsYouShortcut>(host, services);
        automation->setSeedDone();
    }

    // Marks the card as moved and settled, then creates it as working if it is new. An existing
    // card keeps its status and prompts. The bump matters because an observation with nothing
    // moved is skipped, so a change made without it could go unseen.
    SessionSnapshot& card(const std::string& id, const std::string& source = "claude") {
        // The card is written by the caller, before the next observation.
        host.moves.bump(id);
        host.moves.settle();
        auto [entry, added] = host.sessions.try_emplace(id, SessionSnapshot(std::nullopt, fixedClock()));
        if (added) {
            entry->second.source = source;
            entry->second.status = AgentActivity::working;
        }
        return entry->second;
    }
    // Adds a prompt without clearing earlier ones, so asking twice on one card leaves two open
    // prompts and an unchanged needsInput status.
    void ask(const std::string& id, const std::string& promptId) {
        SessionSnapshot& session = card(id);
        session.status = AgentActivity::needsInput;
        session.openPrompts.push_back(OpenPrompt{promptId, PromptKind::permission, PromptOrigin::socket, {}});
    }
    void answer(const std::string& id) {
        card(id).status = AgentActivity::working;
        card(id).openPrompts.clear();
    }
    void observe() { automation->observeNeedsYouShortcut(); }
    void passGrace() {
        // Takes the whole queue before running it, so a grace period begun by this work waits for
        // the next passGrace() instead of ending in the same pass.
        std::deque<std::function<void()>> due = std::move(graces);
        graces.clear();
        for (auto& work : due) work();
    }
    // Each held run ends, and its finish reaches the main thread.
    void finishRuns() {
        // Looks at the queue again after each run, so a follow-up that is queued when a run
        // finishes is also carried out. The event loop is turned for at most 2 seconds until the
        // center stops reporting a run.
        while (!runs.empty()) {
            std::function<void()> work = std::move(runs.front());
            runs.pop_front();
            work();
            testing::runEventLoopUntil([&] { return !center.isRunning(); }, 2);
        }
    }

    testing::TemporarySettings settings;
    FakeHost host;
    ShortcutRunCenter center;
    std::shared_ptr<ScriptedRunner> runner = std::make_shared<ScriptedRunner>();
    NeedsYouShortcut::Services services;
    std::deque<std::function<void()>> runs, graces;
    // Declared last and so destroyed first, while the host, center and queues it works with still
    // exist.
    std::unique_ptr<NeedsYouShortcut> automation;
};

TEST_F(NeedsYouShortcutTest, aCardThatStartsNeedingYouRunsTheCommandOnceAfterTheGraceSecond) {
    card("a");
    observe();
    ask("a", "p1");
    observe();
    EXPECT_TRUE(runs.empty()) << "nothing runs inside the grace second";
    passGrace();
    ASSERT_EQ(runs.size(), 1u);
    // The center already reports a run although the held work has not started, so the state
    // changes at dispatch and not when the command begins.
    EXPECT_TRUE(center.isRunning());
    finishRuns();
    EXPECT_EQ(runner->inputs, (std::vector<std::string>{"Claude needs you"}));
    EXPECT_EQ(center.last()->outcome, ShortcutRunOutcome::ran(0.5));
    EXPECT_FALSE(center.lastWasTest());

    ask("a", "p2");  // a second prompt while the card still needs the user
    observe();
    passGrace();
    EXPECT_TRUE(runs.empty());
}

TEST_F(NeedsYouShortcutTest, cardsOfOneRefreshGoInOneRunAndArrivalsDuringARunFollowItTogether) {
    card("a");
    card("b");
    card("c");
    card("d");
    observe();
    ask("a", "p1");
    ask("b", "p2");
    observe();
    passGrace();
    ASSERT_EQ(runs.size(), 1u);
    // These two arrive while the first run is still held. Their grace second passes without a
    // second dispatch, and finishRuns() later yields one more input that counts both.
    ask("c", "p3");
    ask("d", "p4");
    observe();
    passGrace();
    EXPECT_EQ(runs.size(), 1u) << "one run at a time";
    finishRuns();
    EXPECT_EQ(runner->inputs, (std::vector<std::string>{"2 agents need you", "2 agents need you"}));
}

TEST_F(NeedsYouShortcutTest, nothingRunsForWhatWasAnsweredSeededHiddenMutedOrUnchosen) {
    struct Case {
        const char* label;
        std::function<void(NeedsYouShortcutTest&)> before;
        std::function<void(NeedsYouShortcutTest&)> duringGrace;
    };
    // An empty function means the case has nothing to do at that point. "before" acts once the
    // card was seen working and before it asks; "duringGrace" acts between the observation and the
    // end of the grace second.
    const std::vector<Case> cases{
        {"answered within the grace second", {}, [](NeedsYouShortcutTest& t) { t.answer("a"); }},
        {"quiet", [](NeedsYouShortcutTest& t) { t.host.quietNow = true; }, {}},
        {"switched off", [](NeedsYouShortcutTest& t) {
             t.settings.defaults->set(false, NeedsYouShortcut::enabledKey);
         }, {}},
        {"no command chosen", [](NeedsYouShortcutTest& t) {
             t.settings.defaults->set(std::string(), NeedsYouShortcut::identifierKey);
         }, {}},
        {"in a hidden folder", [](NeedsYouShortcutTest& t) { t.host.hidden = {"a"}; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One automation serves all the cases, so cards, ledger, mute and settings are put back by
        // hand before each.
        host.sessions.clear();
        host.book = NeedsYouShortcutLedger();
        host.hidden.clear();
        host.quietNow = false;
        settings.defaults->set(true, NeedsYouShortcut::enabledKey);
        settings.defaults->set(std::string("notify"), NeedsYouShortcut::identifierKey);
        card("a");
        observe();
        if (c.before) c.before(*this);
        // The label gives each case its own prompt id, so no case reuses a prompt from an earlier
        // one.
        ask("a", std::string("p-") + c.label);
        observe();
        if (c.duringGrace) c.duringGrace(*this);
        passGrace();
        EXPECT_TRUE(runs.empty());
        // A muted card stays held: nothing runs for it once the mute ends.
        host.quietNow = false;
        observe();
        passGrace();
        EXPECT_TRUE(runs.empty());
    }
}

TEST_F(NeedsYouShortcutTest, cardsThatNeedYouAtStartNeverRun) {
    // A second automation that has not been told its seed is done. The card asks before the first
    // observation and still needs the user after setSeedDone(), yet neither observation leads to a
    // run.
    NeedsYouShortcut starting(host, services);
    ask("a", "p1");
    starting.observeNeedsYouShortcut();
    passGrace();
    starting.setSeedDone();
    starting.observeNeedsYouShortcut();
    passGrace();
    EXPECT_TRUE(runs.empty());
}

TEST_F(NeedsYouShortcutTest, theHiddenCardsAreReadOnlyWhenACardNeedsYou) {
    for (int index = 0; index < 5; ++index) card("c" + std::to_string(index));
    observe();
    // Five working cards cost no read. One card asking then costs exactly one, however many cards
    // there are.
    EXPECT_EQ(host.hiddenReads, 0);
    ask("c1", "p1");
    observe();
    EXPECT_EQ(host.hiddenReads, 1);
}

// A refresh in which no card moved, no mark was made and the hidden cards stood still reports
// nothing new; any of them, or a card still in flight, is observed again.
TEST_F(NeedsYouShortcutTest, anObservationWithNothingMovedIsSkippedAndAnyChangeIsObserved) {
    host.hidden = {"a"};
    ask("a", "p1");
    observe();
    EXPECT_TRUE(graces.empty());
    // No card moves here; the change in the hidden set alone makes the next observation count.
    host.hidden.clear();
    observe();
    EXPECT_EQ(graces.size(), 1u) << "the hidden card shows";
    observe();
    EXPECT_EQ(graces.size(), 1u) << "nothing moved";
    host.book.markStanding("b");
    observe();
    EXPECT_EQ(graces.size(), 2u) << "a mark";
    // Bumped but not settled, so the card stays in flight and both observations below go through,
    // taking the count from 2 to 4.
    host.moves.bump("a");
    observe();
    observe();
    EXPECT_EQ(graces.size(), 4u) << "a card in flight";
    passGrace();
    // Four grace periods end together, yet the one waiting card gives a single run.
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(NeedsYouShortcutTest, aCustomAgentIsNamedOnlyWhileNamesAreShared) {
    EXPECT_EQ(NeedsYouShortcut::shortcutInput({"my-tool"}), "Custom agent needs you");
    settings.defaults->set(true, NeedsYouShortcut::showsNamesKey);
    EXPECT_NE(NeedsYouShortcut::shortcutInput({"my-tool"}), "Custom agent needs you");
    // With two or more agents the text is a count, even while names are shared.
    EXPECT_EQ(NeedsYouShortcut::shortcutInput({"claude", "codex", "x"}), "3 agents need you");
}

TEST_F(NeedsYouShortcutTest, theTestRunsMutedOrNotButOnlyWithACommandAndNoRunInFlight) {
    host.quietNow = true;
    settings.defaults->set(false, NeedsYouShortcut::enabledKey);
    // The test is dispatched at once, with no grace second, and passes both the mute and the off
    // switch. The second call is dropped rather than queued, as the single recorded input shows.
    automation->runShortcutTest();
    ASSERT_EQ(runs.size(), 1u);
    automation->runShortcutTest();
    EXPECT_EQ(runs.size(), 1u) << "a run is in flight";
    finishRuns();
    EXPECT_TRUE(center.lastWasTest());
    EXPECT_EQ(runner->inputs, (std::vector<std::string>{"Claude needs you"}));

    settings.defaults->set(std::string(), NeedsYouShortcut::identifierKey);
    automation->runShortcutTest();
    EXPECT_TRUE(runs.empty());
}

} // namespace
} // namespace torvel
