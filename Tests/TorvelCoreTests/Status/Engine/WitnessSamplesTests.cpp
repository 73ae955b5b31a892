/*
 * Feeds pane readings, ticks, prompt events and hooks to the status engine and checks what they do
 * to a single session card: which stored reading survives, when an ask is pinned or released, and
 * when the card changes status. The tests build a card with freshCard, send inputs through apply,
 * move the fixture's now with advance, and then read the card's fields. The card's clock returns
 * that same now, so the engine's times and the expected times lie on one timeline. Timed rules are
 * checked by advancing first and then sending a tick or another sample.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using PaneStatus = WitnessSample::PaneStatus;

// aRepeatedStatusKeepsTheTimeItBegan samples before its first advance and expects this value, so
// it must equal the now that the fixture starts with.
const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

WitnessSample real(PaneStatus status) { return WitnessSample{status, false, false}; }
WitnessSample substitute(PaneStatus status, bool markerBacked = false) {
    return WitnessSample{status, true, markerBacked};
}

class WitnessSamples : public ::testing::Test, public torvel::testing::StatusEngineFixture {
protected:
    // Replaces the whole card, so no field carries over from one table case to the next, but
    // leaves now where it is. Later cases in a loop therefore start later, and their expected
    // times have to come from now or a saved copy rather than t0. The clock lambda reads now
    // through this on every call, so the card sees each later advance.
    void freshCard(AgentActivity status) {
        card = SessionSnapshot(now, TorvelClock([this] { return now; }));
        card.status = status;
    }
    StatusEngine::Effects sample(WitnessSample reading) { return apply(StatusInput::witnessSample(reading)); }
    StatusEngine::Effects tick() { return apply(StatusInput::tick("s1")); }
    std::vector<std::string> promptIds() const {
        std::vector<std::string> ids;
        for (const OpenPrompt& prompt : card.openPrompts) ids.push_back(prompt.id);
        return ids;
    }
};

} // namespace

// A substitute may fill an empty slot, replace unreadable text, replace a substitute of another
// status, or replace a real unknown that has grown old. It may not touch a real working or blocked
// reading, and age does not change that: the blocked case is 5000 seconds old. A real reading
// replaces both kinds.
TEST_F(WitnessSamples, substituteNeverDisplacesABetterReading) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool storedStandIn;
        double storedAge;
        WitnessSample incoming;
        bool applied;
    };
    // The two unknown cases bracket the trust window: at 29 seconds the real unknown still holds,
    // at 31 the substitute takes its place. "sleepy" names no pane status, and it can be stored at
    // all only because the card keeps the status as text.
    const std::vector<Case> cases{
        {"nothing stored", std::nullopt, false, 0, substitute(PaneStatus::idle, true), true},
        {"real working", "working", false, 5, substitute(PaneStatus::idle, true), false},
        {"real blocked", "blocked", false, 5000, substitute(PaneStatus::idle, true), false},
        {"real unknown still trusted", "unknown", false, 29, substitute(PaneStatus::idle, true), false},
        {"real unknown past the trust window", "unknown", false, 31, substitute(PaneStatus::idle, true), true},
        {"unreadable text", "sleepy", false, 5, substitute(PaneStatus::idle, true), true},
        {"same substitute again", "idle", true, 5, substitute(PaneStatus::idle, true), false},
        {"substitute of another status", "working", true, 5, substitute(PaneStatus::idle, true), true},
        {"real reading over a real one", "working", false, 5, real(PaneStatus::idle), true},
        {"real reading over a substitute", "idle", true, 5, real(PaneStatus::working), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A flaring card neither promotes nor holds asks, so only the stored reading can change.
        freshCard(AgentActivity::finishedFlare);
        // Saved before the clock moves, so the rejected cases can tell an untouched start time
        // from one stamped again when the sample arrived.
        const TimePoint storedSince = now;
        card.witnessStatus = c.stored;
        if (c.stored) card.witnessSince = storedSince;
        card.witnessIsStandIn = c.storedStandIn;
        advance(c.storedAge);

        sample(c.incoming);

        if (c.applied) {
            EXPECT_EQ(card.witnessStatus, std::string(rawValue(c.incoming.status)));
            EXPECT_EQ(card.witnessIsStandIn, c.incoming.isStandIn);
            EXPECT_EQ(card.witnessMarkerBacked, c.incoming.isStandIn && c.incoming.markerBacked);
            EXPECT_EQ(card.witnessSince, now);
        } else {
            EXPECT_EQ(card.witnessStatus, c.stored);
            EXPECT_EQ(card.witnessIsStandIn, c.storedStandIn);
            // Holds for "same substitute again" too: the incoming sample is marker backed, yet a
            // repeat of the stored status does not raise the flag on the card.
            EXPECT_FALSE(card.witnessMarkerBacked);
            EXPECT_EQ(card.witnessSince, storedSince);
        }
        EXPECT_EQ(card.status, AgentActivity::finishedFlare);
    }
}

// witnessSince marks the start of a run of equal readings, not the latest sample. Working at 0 and
// 5 seconds keeps t0, and idle at 10 seconds starts a new run there. After the reset, the idle
// sample at 11 seconds repeats the stored status but still sets the time, since there is none to
// keep.
TEST_F(WitnessSamples, aRepeatedStatusKeepsTheTimeItBegan) {
    freshCard(AgentActivity::working);
    sample(real(PaneStatus::working));
    advance(5);
    sample(real(PaneStatus::working));
    EXPECT_EQ(card.witnessSince, t0);
    advance(5);
    sample(real(PaneStatus::idle));
    EXPECT_EQ(card.witnessSince, now);
    // A start time lost on the way is taken afresh.
    card.witnessSince.reset();
    advance(1);
    sample(real(PaneStatus::idle));
    EXPECT_EQ(card.witnessSince, now);
}

TEST_F(WitnessSamples, blockedReadingPinsOneWitnessAskAfterItsDebounce) {
    for (bool standIn : {false, true}) {
        SCOPED_TRACE(standIn ? "substitute" : "real");
        freshCard(AgentActivity::working);
        card.lastActivity = now;
        sample(WitnessSample{PaneStatus::blocked, standIn, false});
        advance(1.9);
        tick();
        EXPECT_EQ(card.status, AgentActivity::working);
        EXPECT_TRUE(card.openPrompts.empty());

        advance(0.1);
        EXPECT_TRUE(tick().empty());
        // The ask is dated by the tick that pinned it, not by the first blocked reading two
        // seconds earlier.
        const OpenPrompt pinned{"witness:s1", PromptKind::permission, PromptOrigin::witness, now};
        EXPECT_EQ(card.openPrompts, (std::vector<OpenPrompt>{pinned}));
        EXPECT_EQ(card.status, AgentActivity::needsInput);

        // Comparing the whole vector shows that a later tick neither adds a second ask nor moves
        // the time of the first.
        advance(5);
        tick();
        EXPECT_EQ(card.openPrompts, (std::vector<OpenPrompt>{pinned}));
    }

    // A real ask on the socket speaks for the pane.
    freshCard(AgentActivity::working);
    apply(StatusInput::promptOpened(OpenPrompt{"sock-1", PromptKind::question, PromptOrigin::socket, now}));
    sample(real(PaneStatus::blocked));
    // Three seconds is past the 2 second debounce, so it is the open socket ask, not a lack of
    // time, that keeps the witness ask away.
    advance(3);
    tick();
    EXPECT_EQ(promptIds(), (std::vector<std::string>{"sock-1"}));
}

// The pane can still read blocked after its ask was answered. Without the hold, that leftover
// reading would pin a new ask for a question already settled.
TEST_F(WitnessSamples, anAnsweredAskHoldsOffTheBlockedPinUntilARealRestReading) {
    freshCard(AgentActivity::working);
    apply(StatusInput::promptOpened(OpenPrompt{"sock-1", PromptKind::permission, PromptOrigin::socket, now}));
    sample(real(PaneStatus::blocked));
    advance(1);
    apply(StatusInput::promptResolved("sock-1"));
    ASSERT_EQ(card.status, AgentActivity::working);

    // The reading is now 6 seconds old, three times the debounce, and still pins nothing.
    advance(5);
    tick();
    EXPECT_TRUE(card.openPrompts.empty());
    EXPECT_EQ(card.status, AgentActivity::working);

    sample(real(PaneStatus::unknown));
    sample(real(PaneStatus::blocked));
    advance(3);
    tick();
    EXPECT_TRUE(card.openPrompts.empty()) << "an unknown reading is no rest reading";

    // A real idle reading clears the hold, so the next blocked run pins after its usual 2 seconds.
    sample(real(PaneStatus::idle));
    EXPECT_FALSE(card.witnessBlockedHysteresis);
    sample(real(PaneStatus::blocked));
    advance(2);
    tick();
    EXPECT_EQ(promptIds(), (std::vector<std::string>{"witness:s1"}));
}

// Two routes lead from idle to working. A real working reading promotes at once if the card has
// rested 59 minutes, but not 61, and no suppression is running. Otherwise the reading must last 10
// seconds, and any suppression must be over by then: 5 seconds left has run out at the 10 second
// tick, 20 has not, so that card stays idle.
TEST_F(WitnessSamples, workingReadingPromotesARestingCard) {
    struct Case {
        const char* name;
        AgentActivity status;
        double restedFor;
        double suppressedFor;  // seconds of post-stop suppression left
        WitnessSample reading;
        AgentActivity atOnce;
        AgentActivity afterTicks;  // ticks at 9.9 s and 10 s of the sustained reading
        bool witnessOnly;
    };
    // witnessOnly is true just where an idle card was promoted on the reading alone. The
    // background run also becomes working, but it was running already and so does not get the
    // mark.
    const std::vector<Case> cases{
        {"idle 59 minutes", AgentActivity::idle, 59 * 60, 0, real(PaneStatus::working), AgentActivity::working,
         AgentActivity::working, true},
        {"idle 61 minutes", AgentActivity::idle, 61 * 60, 0, real(PaneStatus::working), AgentActivity::idle,
         AgentActivity::working, true},
        {"right after a stop", AgentActivity::idle, 60, 5, real(PaneStatus::working), AgentActivity::idle,
         AgentActivity::working, true},
        {"suppressed past the debounce", AgentActivity::idle, 60, 20, real(PaneStatus::working), AgentActivity::idle,
         AgentActivity::idle, false},
        {"background run", AgentActivity::workingBackground, 60, 0, real(PaneStatus::working),
         AgentActivity::working, AgentActivity::working, false},
        {"flaring card", AgentActivity::finishedFlare, 60, 0, real(PaneStatus::working),
         AgentActivity::finishedFlare, AgentActivity::finishedFlare, false},
        {"substitute working", AgentActivity::idle, 60, 0, substitute(PaneStatus::working), AgentActivity::idle,
         AgentActivity::idle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(c.status);
        card.enteredBucketAt = addingSeconds(now, -c.restedFor);
        if (c.suppressedFor > 0) card.postStopSuppressionUntil = addingSeconds(now, c.suppressedFor);
        sample(c.reading);
        EXPECT_EQ(card.status, c.atOnce);

        advance(9.9);
        tick();
        // Cases that have not been promoted at once must still be unchanged at 9.9 seconds, which
        // pins the 10 second limit from below. The rest are checked again after the second tick.
        if (c.atOnce != AgentActivity::working) {
            EXPECT_EQ(card.status, c.atOnce);
        }
        advance(0.1);
        tick();
        EXPECT_EQ(card.status, c.afterTicks);
        EXPECT_EQ(card.witnessOnlyRunning, c.witnessOnly);
    }
}

// Real done, idle and working readings remove witness and notification asks, while a socket ask
// stays and keeps the card at needsInput. Once the last ask is released by done or idle, the card
// goes to working with witnessOnlyRunning set, not to idle. A working reading, or a rest reading
// with nothing to release, leaves that mark unset.
TEST_F(WitnessSamples, realRestReadingReleasesTheAsksItOwns) {
    const OpenPrompt witnessAsk{"witness:s1", PromptKind::permission, PromptOrigin::witness, t0};
    const OpenPrompt notificationAsk{"notification:s1", PromptKind::permission, PromptOrigin::notification, t0};
    const OpenPrompt socketAsk{"sock-1", PromptKind::question, PromptOrigin::socket, t0};
    struct Case {
        const char* name;
        std::vector<OpenPrompt> asks;
        WitnessSample reading;
        std::vector<std::string> remaining;
        AgentActivity expected;
        bool witnessOnly;
    };
    const std::vector<Case> cases{
        {"done releases both", {witnessAsk, notificationAsk}, real(PaneStatus::done), {}, AgentActivity::working, true},
        {"idle releases both", {witnessAsk, notificationAsk}, real(PaneStatus::idle), {}, AgentActivity::working, true},
        {"working releases and runs", {witnessAsk}, real(PaneStatus::working), {}, AgentActivity::working, false},
        {"a socket ask stays", {socketAsk, notificationAsk, witnessAsk}, real(PaneStatus::done), {"sock-1"},
         AgentActivity::needsInput, false},
        {"nothing to release", {}, real(PaneStatus::idle), {}, AgentActivity::working, false},
        {"unknown releases nothing", {witnessAsk}, real(PaneStatus::unknown), {"witness:s1"},
         AgentActivity::needsInput, false},
        {"substitute releases nothing", {witnessAsk}, substitute(PaneStatus::idle), {"witness:s1"},
         AgentActivity::needsInput, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        for (const OpenPrompt& ask : c.asks) card.openPrompt(ask, now);
        card.witnessBlockedHysteresis = true;
        sample(c.reading);
        EXPECT_EQ(promptIds(), c.remaining);
        EXPECT_EQ(card.status, c.expected);
        EXPECT_EQ(card.witnessOnlyRunning, c.witnessOnly);
    }
}

// A rest reading from before the prompt must not count as rest within the new turn. Real idle and
// done stay stored but start again at the prompt, real working and blocked keep their start 100
// seconds back, and a substitute is dropped with all its fields, whatever its status.
TEST_F(WitnessSamples, aNewTurnRestartsTheWitnessRestRun) {
    struct Case {
        const char* name;
        std::string stored;
        bool standIn;
        bool restarts;  // a real rest reading counts from the turn's start
        bool discarded;
    };
    const std::vector<Case> cases{
        {"substitute idle", "idle", true, false, true},
        {"substitute working", "working", true, false, true},
        {"real idle", "idle", false, true, false},
        {"real done", "done", false, true, false},
        {"real working", "working", false, false, false},
        {"real blocked", "blocked", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::idle);
        card.witnessStatus = c.stored;
        card.witnessSince = now;
        card.witnessIsStandIn = c.standIn;
        card.witnessMarkerBacked = c.standIn;
        advance(100);
        const std::optional<HookEvent> prompt = HookEvent::make(
            R"({"hook_event_name":"UserPromptSubmit","session_id":"s1","prompt":"go on"})");
        // make returns an optional, so a rejected payload has to stop the test before the
        // dereference below.
        ASSERT_TRUE(prompt);
        apply(StatusInput::hook(*prompt));

        if (c.discarded) {
            EXPECT_EQ(card.witnessStatus, std::nullopt);
            EXPECT_EQ(card.witnessSince, std::nullopt);
            EXPECT_FALSE(card.witnessIsStandIn);
            EXPECT_FALSE(card.witnessMarkerBacked);
        } else {
            EXPECT_EQ(card.witnessStatus, c.stored);
            EXPECT_EQ(card.witnessSince, c.restarts ? now : addingSeconds(now, -100));
        }
    }
}
