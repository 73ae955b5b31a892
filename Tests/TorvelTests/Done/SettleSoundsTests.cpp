/*
 * Checks which sounds follow a finished turn or a failure. A finish is recognised by comparing two
 * observations and arms a grace of one second; when that ends, the card's state at that moment
 * decides the sound. The fixture collects the pending work so that tests run it by hand, apart
 * from one test that uses the real timer. Failures are watched separately and sound as soon as a
 * new one is observed. The last test covers how two settings choose the completion style.
 */
#include "Torvel/Done/SettleSounds.h"
#include "Torvel/Store/Completion/CompletionStyle.h"

#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using A = AgentActivity;
using E = FlareEvidence;
using testing::AppStateTestStore;

// A store whose settle graces wait for the test rather than a timer.
class SettleSoundsTest : public ::testing::Test {
protected:
    struct Wait {
        double seconds;
        std::function<void()> work;
    };

    SettleSoundsTest() {
        // Replaces the timer, so the requested delay can be checked and the work runs when the
        // test says.
        sounds.settleGraceSchedule = [this](double seconds, std::function<void()> work) {
            waits.push_back({seconds, std::move(work)});
        };
    }

    SessionSnapshot& card(const std::string& id = "s1") { return store.sessions().at(id); }
    SessionSnapshot& add(const std::string& id, A status, std::optional<E> evidence = std::nullopt) {
        SessionSnapshot& added = fixture.addCard(id);
        added.status = status;
        added.flareEvidence = evidence;
        return added;
    }
    // Both values are written before the next observation, so the watcher sees them as one change.
    void set(const std::string& id, A status, std::optional<E> evidence) {
        card(id).status = status;
        card(id).flareEvidence = evidence;
    }
    // Runs every wait that has come due, as the timers would.
    void runWaits() {
        // Taken out before running, because the work may arm another grace. Cancelled graces stay
        // in this list and run too, so the work itself has to notice that it is out of date.
        std::vector<Wait> due = std::move(waits);
        waits.clear();
        for (Wait& wait : due) wait.work();
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    SettleSounds& sounds = store.settleSounds();
    std::vector<Wait> waits;
};

TEST_F(SettleSoundsTest, aFinishFromWorkArmsTheGraceOnlyWithEvidenceThatIsNotInferred) {
    struct Case {
        std::string label;
        A prev;
        std::optional<E> prevEv;
        A cur;
        std::optional<E> ev;
        bool suppressed;
        bool hidden;
        bool armed;
    };
    // A finish arms the grace when it comes from foreground or background work and is not merely
    // inferred; missing evidence is accepted. An inferred finish arms later, when a report
    // confirms it, but a marker does not do that.
    const std::vector<Case> cases = {
        {"reported finish", A::working, std::nullopt, A::finishedFlare, E::reported, false, false, true},
        {"marker finish", A::working, std::nullopt, A::finishedFlare, E::marker, false, false, true},
        {"finish without evidence", A::working, std::nullopt, A::finishedFlare, std::nullopt, false, false, true},
        {"from background work", A::workingBackground, std::nullopt, A::finishedFlare, E::reported, false, false, true},
        {"inferred finish", A::working, std::nullopt, A::finishedFlare, E::inferred, false, false, false},
        {"from an ask", A::needsInput, std::nullopt, A::finishedFlare, E::reported, false, false, false},
        {"from idle", A::idle, std::nullopt, A::finishedFlare, E::reported, false, false, false},
        {"an inference confirmed", A::finishedFlare, E::inferred, A::finishedFlare, E::reported, false, false, true},
        {"an inference marked", A::finishedFlare, E::inferred, A::finishedFlare, E::marker, false, false, false},
        {"still reported", A::finishedFlare, E::reported, A::finishedFlare, E::reported, false, false, false},
        {"a suppressed flare", A::working, std::nullopt, A::finishedFlare, E::reported, true, false, false},
        {"a hidden card", A::working, std::nullopt, A::finishedFlare, E::reported, false, true, false},
        {"still working", A::working, std::nullopt, A::working, std::nullopt, false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own card, because the earlier ones stay in the store with their graces
        // pending.
        const std::string id = "c" + std::to_string(n++);
        add(id, c.prev, c.prevEv);
        // The first observation records the previous state. Without it the card would be new at
        // the second one, and a card first seen finished arms nothing.
        sounds.observeSettleTransitions();
        set(id, c.cur, c.ev);
        card(id).flareSuppressed = c.suppressed;
        // Hidden only after the first observation, so the case tests a known card whose finish
        // happens out of sight.
        if (c.hidden) fixture.hidden.insert(id);
        sounds.observeSettleTransitions();
        EXPECT_EQ(sounds.gracePending(id), c.armed) << c.label;
    }
}

TEST_F(SettleSoundsTest, aCardAlreadyFinishedWhenFirstSeenNeverSounds) {
    add("s1", A::finishedFlare, E::reported);
    sounds.observeSettleTransitions();
    // The first observation meets the card already finished and the second finds no change, so
    // neither one sees a finish.
    sounds.observeSettleTransitions();
    EXPECT_FALSE(sounds.gracePending("s1"));
}

TEST_F(SettleSoundsTest, theGraceDecidesByTheStateOneSecondAfterTheFinish) {
    struct Case {
        std::string label;
        A status;
        bool openPrompt;
        // An empty value means there is no failure at all, while false means one the user has not
        // seen.
        std::optional<bool> failureAcknowledged;
        bool suppressed;
        bool human;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> settled{"Torvel.SessionSettled"};
    const std::vector<std::string> round{"Torvel.RoundComplete"};
    // An ask, an open prompt, an unseen failure, a suppressed flare or a turn not started by a
    // human gives silence. Otherwise a card at work again has completed a round, and one that is
    // finished or idle has settled.
    const std::vector<Case> cases = {
        {"finished", A::finishedFlare, false, std::nullopt, false, true, settled},
        {"idle", A::idle, false, std::nullopt, false, true, settled},
        {"working again", A::working, false, std::nullopt, false, true, round},
        {"background work again", A::workingBackground, false, std::nullopt, false, true, round},
        {"asking", A::needsInput, false, std::nullopt, false, true, {}},
        {"an open ask", A::finishedFlare, true, std::nullopt, false, true, {}},
        {"an unseen failure", A::finishedFlare, false, false, false, true, {}},
        {"a seen failure", A::finishedFlare, false, true, false, true, settled},
        {"a suppressed flare", A::finishedFlare, false, std::nullopt, true, true, {}},
        {"an agent's own turn, finished", A::finishedFlare, false, std::nullopt, false, false, {}},
        {"an agent's own turn, working", A::working, false, std::nullopt, false, false, {}},
    };
    for (const Case& c : cases) {
        add("s1", A::finishedFlare, E::reported);
        // Armed directly, without a transition, so that each case tests the decision alone.
        sounds.armSettleGrace("s1");
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_DOUBLE_EQ(waits[0].seconds, 1.0);
        SessionSnapshot& session = card();
        // The state changes after the arming, which proves that the grace reads the card when it
        // ends and not when it begins.
        session.status = c.status;
        if (c.openPrompt) session.openPrompts.push_back(OpenPrompt{"p1"});
        if (c.failureAcknowledged) {
            session.failure = FailureInfo{"it broke", std::nullopt, fixture.now};
            session.failureAcknowledged = *c.failureAcknowledged;
        }
        session.flareSuppressed = c.suppressed;
        session.turnStartedByHuman = c.human;
        fixture.sounds.clear();
        runWaits();
        EXPECT_EQ(fixture.sounds, c.heard) << c.label;
        // The grace is over whatever it decided, including when it decided to stay silent.
        EXPECT_FALSE(sounds.gracePending("s1")) << c.label;
        // Empties the store so that the next case can add s1 again without the failure or prompt
        // of this one.
        store.setSessions({});
    }
}

TEST_F(SettleSoundsTest, aReArmingRestartsTheGraceAndAPromptOrARemovalCancelsIt) {
    add("s1", A::working);
    sounds.observeSettleTransitions();
    set("s1", A::finishedFlare, E::inferred);
    sounds.observeSettleTransitions();
    EXPECT_TRUE(waits.empty()) << "an inferred finish waits for its report";
    set("s1", A::finishedFlare, E::reported);
    // The report turns the inferred finish into a real one and arms the first wait. The direct
    // arming that follows adds a second and makes the first out of date.
    sounds.observeSettleTransitions();
    sounds.armSettleGrace("s1"); // a second arming 0.6 s on
    ASSERT_EQ(waits.size(), 2u);
    runWaits();
    EXPECT_EQ(fixture.sounds, std::vector<std::string>{"Torvel.SessionSettled"}) << "one sound, from the last arming";

    fixture.sounds.clear();
    sounds.armSettleGrace("s1");
    store.driverHumanPromptArrived("s1");
    EXPECT_FALSE(sounds.gracePending("s1"));
    // The cancelled wait still runs here, as a timer already under way might, and must find that
    // its grace is gone.
    runWaits();
    EXPECT_TRUE(fixture.sounds.empty()) << "a new prompt within the grace silences it";

    sounds.armSettleGrace("s1");
    store.setSessions({});
    // The observation after the removal finds no card, so the grace is dropped before its wait
    // runs.
    sounds.observeSettleTransitions();
    EXPECT_FALSE(sounds.gracePending("s1"));
    runWaits();
    EXPECT_TRUE(fixture.sounds.empty()) << "a removed card makes no sound";
}

TEST_F(SettleSoundsTest, theDerivedRefreshFeedsTheWatchersAndTheRealTimerWaitsTheSecond) {
    // A second store is needed because the fixture's own has its timer replaced.
    AppStateTestStore timed;
    SessionSnapshot& session = timed.addCard("s1");
    session.status = A::working;
    // The first refresh records the card at work. The refresh after the finish can then see the
    // change, with no direct call to the watcher.
    timed.store->refreshDerivedState(timed.now);
    timed.store->sessions().at("s1").status = A::finishedFlare;
    timed.store->sessions().at("s1").flareEvidence = E::reported;
    timed.store->refreshDerivedState(timed.now);
    EXPECT_TRUE(timed.store->settleSounds().gracePending("s1"));
    EXPECT_TRUE(timed.sounds.empty());
    // The sound depends on a real timer, so the event loop has to run until it fires.
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return !timed.sounds.empty(); }));
    EXPECT_EQ(timed.sounds, std::vector<std::string>{"Torvel.SessionSettled"});
}

TEST_F(SettleSoundsTest, aFailureSoundsOnceForEachNewMomentWhereverItIsPinned) {
    const TimePoint first = fixture.now;
    const TimePoint second = addingSeconds(first, 30);
    // Writes the failure and observes at once, so each call is one observation of all the cards.
    const auto pin = [&](const std::string& id, std::optional<TimePoint> at, bool acknowledged = false) {
        card(id).failure = at ? std::optional(FailureInfo{"it broke", std::nullopt, *at}) : std::nullopt;
        card(id).failureAcknowledged = acknowledged;
        sounds.observeFailurePins();
    };
    add("s1", A::idle);
    add("s2", A::idle);
    pin("s1", first);
    EXPECT_TRUE(fixture.sounds.empty()) << "a failure standing when first seen is silent";

    // The moment moves by 30 s, and that makes it a new failure; the text of the reason is the
    // same as before.
    pin("s1", second);
    EXPECT_EQ(fixture.sounds.size(), 1u);
    pin("s1", second, true);
    pin("s1", second);
    EXPECT_EQ(fixture.sounds.size(), 1u) << "acknowledged, then pinned again at the same moment";

    const TimePoint third = addingSeconds(first, 60);
    fixture.hidden.insert("s2");
    // Written without an observation, so the pin of s1 below shows both failures to the watcher in
    // a single pass. One sound is added, bringing the total to two.
    card("s2").failure = FailureInfo{"both broke", std::nullopt, third};
    pin("s1", third);
    EXPECT_EQ(fixture.sounds, (std::vector<std::string>{"Torvel.FailurePinned", "Torvel.FailurePinned"}))
        << "two cards failing at one moment sound once, hidden or not";

    // Only the reason differs. A failure is known by its moment, so rewording it stays silent.
    card("s1").failure = FailureInfo{"a new reason", std::nullopt, third};
    sounds.observeFailurePins();
    EXPECT_EQ(fixture.sounds.size(), 2u) << "a changed reason at the same moment is no new failure";
}

TEST(CompletionStyle, theStyleSettingWinsOverTheOlderAutoExpandSwitch) {
    using Style = CompletionStyle;
    struct Case {
        std::optional<std::string> style;
        std::optional<bool> autoExpand;
        Style answer;
    };
    // A known style decides alone. Without one the older switch decides, where false means off and
    // true or unset means expand. The match is case sensitive, so Glance is unknown and gives
    // expand or off depending on the switch.
    const std::vector<Case> cases = {
        {"expand", false, Style::expand},      {"glance", false, Style::glance},
        {"off", true, Style::off},             {std::nullopt, std::nullopt, Style::expand},
        {std::nullopt, true, Style::expand},   {std::nullopt, false, Style::off},
        {"Glance", std::nullopt, Style::expand}, {"Glance", false, Style::off},
    };
    testing::TemporarySettings settings;
    for (const Case& c : cases) {
        // An absent value removes its key, because the settings are shared by the cases and an
        // earlier value would otherwise remain.
        if (c.style) settings.defaults->set(*c.style, "completionNotificationStyle");
        else settings.defaults->removeObject("completionNotificationStyle");
        if (c.autoExpand) settings.defaults->set(*c.autoExpand, "autoExpandOnCompletion");
        else settings.defaults->removeObject("autoExpandOnCompletion");
        EXPECT_EQ(completionStyle(*settings.defaults), c.answer)
            << c.style.value_or("-") << " " << (c.autoExpand ? (*c.autoExpand ? "true" : "false") : "-");
    }
}

} // namespace
} // namespace torvel
