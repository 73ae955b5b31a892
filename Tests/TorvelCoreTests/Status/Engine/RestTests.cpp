/*
 * Checks how a card stops running or leaves the board: silence noticed by a tick, dismissal, a
 * vanished host, aged background work, reminders, archiving and manual rest. Cases mostly write
 * state into the card, move the simulated clock, apply an input and compare status, side state and
 * returned effects. Finishing after silence takes two steps: a tick returns a request to sniff the
 * transcript and marks it pending, and the status changes only when flareConfirmed arrives. Most
 * limits are tested on both sides of their boundary.
 */
#include "TorvelCore/Session/HookEvent.h"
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

using PaneStatus = WitnessSample::PaneStatus;

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// The members are public because the prepare lambdas reach them through a Rest reference. Test
// bodies are classes derived from Rest, and C++ forbids them protected access through a reference
// to the base.
class Rest : public ::testing::Test, public torvel::testing::StatusEngineFixture {
public:
    // Replaces the card but not the time, so a case starts with zero silence at whatever moment
    // the previous case ended.
    void freshCard(AgentActivity status) {
        card = SessionSnapshot(now, clock);
        card.status = status;
    }
    // The session id travels with the tick and comes back in the sniff effect; its form matters
    // too, as the "cowork:" case shows.
    StatusEngine::Effects tick(const std::string& sessionId = "s1") { return apply(StatusInput::tick(sessionId)); }
    // Back-dates the reading by age seconds, so its age can differ from the card's silence, for
    // example a reading 5 s old on a card silent for 300 s.
    void storeWitness(PaneStatus status, double age, bool standIn = false, bool markerBacked = false) {
        card.witnessStatus = std::string(rawValue(status));
        card.witnessSince = addingSeconds(now, -age);
        card.witnessIsStandIn = standIn;
        card.witnessMarkerBacked = markerBacked;
    }
    void addWorkingSubagent() { card.subagents.emplace("a1", SubagentState("a1", "Explore", clock)); }
    // Builds the id from the current list size, giving "tool-0", then "tool-1", so tasks added to
    // one card do not collide. The start time is set back by startedAgo.
    void addBackgroundTask(double startedAgo, bool isMonitor) {
        card.backgroundTasks.emplace_back("tool-" + std::to_string(card.backgroundTasks.size()), "npm run dev",
                                          addingSeconds(now, -startedAgo), false, false, isMonitor);
    }
};

// The complete list expected from a tick on s1; comparing with it also rules out extra effects.
const std::vector<SideEffect> sniffOfS1{SideEffect::sniffTranscriptTail("s1")};

} // namespace

// A tick asks for a sniff once a running card has been quiet long enough, and how long depends on
// what is known: 300 s for a bare card, 180 s with a tool pending, 10 s once a witness reads idle.
// The limits are inclusive.
TEST_F(Rest, stallBackstopSniffsASilentRunningCardOnce) {
    struct Case {
        const char* name;
        double silentFor;
        void (*prepare)(Rest&);
        std::string sessionId;
        // The evidence noted with the sniff, which tells how the suspected end was recognised.
        std::optional<FlareEvidence> sniffed;  // none: no sniff
    };
    // Only a marker-backed substitute that is itself 10 s old yields marker evidence. When it is 5
    // s old on a card silent for 300 s, the silence triggers the sniff and the evidence is merely
    // inferred. A working witness blocks the sniff even after 7200 s, while an unknown one that is
    // 300 s old leaves the decision to silence. Remote, desktop chat and cowork sessions get no
    // sniff, nor do cards with a subagent or young background work.
    const std::vector<Case> cases{
        {"bare, 299 s", 299, nullptr, "s1", std::nullopt},
        {"bare, 300 s", 300, nullptr, "s1", FlareEvidence::inferred},
        {"tool pending, 179 s", 179, [](Rest& r) { r.card.currentTool = "Bash"; }, "s1", std::nullopt},
        {"tool pending, 180 s", 180, [](Rest& r) { r.card.currentTool = "Bash"; }, "s1", FlareEvidence::inferred},
        {"usable witness says working", 7200, [](Rest& r) { r.storeWitness(PaneStatus::working, 7200); }, "s1",
         std::nullopt},
        {"real witness idle 9 s", 9, [](Rest& r) { r.storeWitness(PaneStatus::idle, 9); }, "s1", std::nullopt},
        {"real witness idle 10 s", 10, [](Rest& r) { r.storeWitness(PaneStatus::done, 10); }, "s1",
         FlareEvidence::inferred},
        {"substitute idle backed by a marker", 10, [](Rest& r) { r.storeWitness(PaneStatus::idle, 10, true, true); },
         "s1", FlareEvidence::marker},
        {"substitute idle without a marker", 10, [](Rest& r) { r.storeWitness(PaneStatus::idle, 10, true, false); },
         "s1", FlareEvidence::inferred},
        {"young marker-backed substitute, silent 300 s", 300,
         [](Rest& r) { r.storeWitness(PaneStatus::idle, 5, true, true); }, "s1", FlareEvidence::inferred},
        {"stale unknown witness falls back on silence", 300,
         [](Rest& r) { r.storeWitness(PaneStatus::unknown, 300); }, "s1", FlareEvidence::inferred},
        {"remote session", 600, [](Rest& r) { r.card.remoteHostId = "box"; }, "s1", std::nullopt},
        {"desktop chat", 600, [](Rest& r) { r.card.source = "claudechat"; }, "s1", std::nullopt},
        {"cowork task", 600, nullptr, "cowork:cse_42", std::nullopt},
        {"young background work", 600, [](Rest& r) { r.addBackgroundTask(600, false); }, "s1", std::nullopt},
        {"subagent at work", 600, [](Rest& r) { r.addWorkingSubagent(); }, "s1", std::nullopt},
        {"asking card", 600, [](Rest& r) { r.card.status = AgentActivity::needsInput; }, "s1", std::nullopt},
        {"idle card", 600, [](Rest& r) { r.card.status = AgentActivity::idle; }, "s1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        advance(c.silentFor);
        // Runs after the clock has moved, because the helpers back-date from now: an age of 9 s
        // has to mean 9 s at the moment of the tick.
        if (c.prepare) c.prepare(*this);
        // Read after the preparation, since the asking and idle cases change the status there.
        const AgentActivity before = card.status;

        const auto effects = tick(c.sessionId);

        // A sniff is only a question, so the tick leaves the status alone even when it asks for
        // one.
        EXPECT_EQ(card.status, before);
        if (c.sniffed) {
            EXPECT_EQ(effects, std::vector<SideEffect>{SideEffect::sniffTranscriptTail(c.sessionId)});
            EXPECT_EQ(card.sideState, StatusSideState::sniffPending);
            EXPECT_EQ(card.pendingFlareEvidence, c.sniffed);
            // The card is now silent for longer than before, yet the pending sniff holds back a
            // second request.
            advance(60);
            EXPECT_TRUE(tick(c.sessionId).empty()) << "one sniff at a time";
        } else {
            EXPECT_TRUE(effects.empty());
            EXPECT_EQ(card.sideState, StatusSideState::none);
        }
    }
}

// The evidence is chosen at the tick and kept until the confirmation, which carries none of its
// own.
TEST_F(Rest, confirmedSniffFlaresWithTheEvidenceItWasAskedOn) {
    freshCard(AgentActivity::working);
    advance(12);
    // At 12 s the reading is past its 10 s limit while the silence is far below 300 s, so the
    // sniff can only come from the marker-backed reading.
    storeWitness(PaneStatus::idle, 12, true, true);
    ASSERT_EQ(tick(), sniffOfS1);
    apply(StatusInput::flareConfirmed());
    EXPECT_EQ(card.status, AgentActivity::finishedFlare);
    EXPECT_EQ(card.flareEvidence, FlareEvidence::marker);
    EXPECT_EQ(card.sideState, StatusSideState::none);
}

// A run known only from the witness that rests in under 10 s goes straight back to idle with
// neither sniff nor flare. Any longer run, or one started by a hook, still has to be confirmed
// from the transcript.
TEST_F(Rest, aRunStartedOnlyByTheWitnessSettlesWithoutASniff) {
    struct Case {
        const char* name;
        bool startedByWitness;
        // The limit is exclusive: 9.9 s settles quietly, 10 s sniffs.
        double restBeganAfter;  // seconds after the card started running
        bool sniffs;
    };
    const std::vector<Case> cases{
        {"witness run that rested at once", true, 3, false},
        {"witness run that rested just in time", true, 9.9, false},
        {"witness run that rested later", true, 10, true},
        {"run started by a hook", false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::idle);
        advance(60);
        if (c.startedByWitness) {
            apply(StatusInput::witnessSample(WitnessSample{PaneStatus::working, false, false}));
            // Makes sure the run really counts as witness-only; otherwise the case would test the
            // same path as the hook case.
            ASSERT_TRUE(card.witnessOnlyRunning);
        } else {
            const std::optional<HookEvent> event =
                HookEvent::make(R"({"hook_event_name":"PreToolUse","session_id":"s1","tool_name":"Read"})");
            ASSERT_TRUE(event);
            apply(StatusInput::hook(*event));
        }
        ASSERT_EQ(card.status, AgentActivity::working);
        advance(c.restBeganAfter);
        apply(StatusInput::witnessSample(WitnessSample{PaneStatus::idle, false, false}));
        // Lets the idle reading reach the 10 s at which a tick acts on it. In the first case the
        // run starts at 0 s, rests at 3 s and is ticked at 13 s.
        advance(10);

        const auto effects = tick();

        if (c.sniffs) {
            EXPECT_EQ(effects, sniffOfS1);
            EXPECT_EQ(card.status, AgentActivity::working);
        } else {
            EXPECT_TRUE(effects.empty());
            // The tick itself settles the card here; no confirmation follows.
            EXPECT_EQ(card.status, AgentActivity::idle);
            EXPECT_EQ(card.sideState, StatusSideState::none);
        }
    }
}

// Dismissal clears all asks, and the card then takes the status that its remaining work justifies.
TEST_F(Rest, dismissingNeedsYouRestsTheCardAndLatches) {
    struct Case {
        const char* name;
        bool limitStall;
        bool subagentWorks;
        // No value means no background task; 60 s counts as young and 3600 s as old.
        std::optional<double> backgroundAge;
        AgentActivity expected;
    };
    // The cases fix an order of precedence: a limit stall gives idle even with a subagent at work,
    // then a subagent gives working, then young background work gives workingBackground, and
    // otherwise the card is idle.
    const std::vector<Case> cases{
        {"nothing else going on", false, false, std::nullopt, AgentActivity::idle},
        {"a limit stall outweighs a working subagent", true, true, 60, AgentActivity::idle},
        {"a subagent works", false, true, 60, AgentActivity::working},
        {"young background work", false, false, 60, AgentActivity::workingBackground},
        {"old background work", false, false, 3600, AgentActivity::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        if (c.limitStall) card.limitStall = LimitStall::make("rate_limit", "limit", std::nullopt, now,
                                                            LimitStall::Source::transcript);
        if (c.subagentWorks) addWorkingSubagent();
        if (c.backgroundAge) addBackgroundTask(*c.backgroundAge, false);
        // Two origins are opened because they are remembered differently: both asks go, but only
        // the child task's id is kept as a dismissed wait.
        card.openPrompt(OpenPrompt{"child-task:c1", PromptKind::question, PromptOrigin::childTask, now}, now);
        card.openPrompt(OpenPrompt{"sock-1", PromptKind::permission, PromptOrigin::socket, now}, now);
        card.failure = FailureInfo{"boom", std::nullopt, now};
        // Planted to show that a dismissal also drops a sniff that is under way.
        card.sideState = StatusSideState::sniffPending;

        apply(StatusInput::needsYouDismissed());

        EXPECT_EQ(card.status, c.expected);
        EXPECT_TRUE(card.openPrompts.empty());
        EXPECT_EQ(card.dismissedChildTaskWaits, (std::set<std::string>{"child-task:c1"}));
        EXPECT_TRUE(card.needsYouDismissLatch);
        EXPECT_TRUE(card.witnessBlockedHysteresis);
        EXPECT_EQ(card.sideState, StatusSideState::none);
        // The failure stays on the card and is only marked as seen, so it no longer asks for the
        // user.
        EXPECT_TRUE(card.failureAcknowledged);
        EXPECT_TRUE(card.failure);
    }

    // Only an asking card can be dismissed.
    freshCard(AgentActivity::working);
    card.failure = FailureInfo{"boom", std::nullopt, now};
    // A failure already seen does not make the card an asking one, so the dismissal is ignored and
    // no latch is set.
    card.failureAcknowledged = true;
    apply(StatusInput::needsYouDismissed());
    EXPECT_EQ(card.status, AgentActivity::working);
    EXPECT_FALSE(card.needsYouDismissLatch);
}

// Losing the host ends only what was running. A running card goes to idle, or to needsInput if it
// holds an unseen failure; an idle card with the same failure is not woken.
TEST_F(Rest, goneHostRestsOnlyARunningCard) {
    struct Case {
        AgentActivity status;
        bool unseenFailure;
        AgentActivity expected;
    };
    const std::vector<Case> cases{
        {AgentActivity::working, false, AgentActivity::idle},
        {AgentActivity::workingBackground, false, AgentActivity::idle},
        {AgentActivity::working, true, AgentActivity::needsInput},
        {AgentActivity::idle, true, AgentActivity::idle},
        {AgentActivity::finishedFlare, false, AgentActivity::finishedFlare},
    };
    for (const Case& c : cases) {
        // The suffix is needed because two cases share the status working.
        SCOPED_TRACE(std::string(rawValue(c.status)) + (c.unseenFailure ? " with failure" : ""));
        freshCard(c.status);
        if (c.unseenFailure) card.failure = FailureInfo{"boom", std::nullopt, now};
        // Planted in every case, so the last check can show both that a running card drops the
        // sniff and that other cards are left untouched.
        card.sideState = StatusSideState::sniffPending;
        apply(StatusInput::hostAppGone());
        EXPECT_EQ(card.status, c.expected);
        const bool wasRunning = c.status == AgentActivity::working || c.status == AgentActivity::workingBackground;
        EXPECT_EQ(card.sideState, wasRunning ? StatusSideState::none : StatusSideState::sniffPending);
    }
}

// A tick stops counting a background task once it is an hour old. When nothing else holds the
// card, it goes to idle, or to needsInput if a failure is still unseen.
TEST_F(Rest, agedBackgroundWorkStopsKeepingTheCardBusy) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, bool>> tasks;  // started seconds ago, is a monitor
        void (*prepare)(Rest&);
        AgentActivity expected;
    };
    // The limit is inclusive: 3600 s is old and 3599 s still young, and a single young task is
    // enough to keep the card busy. Monitors do not age out, as the one of 7200 s shows, and
    // either sign of a child task at work also holds the card.
    const std::vector<Case> cases{
        {"task an hour old", {{3600, false}}, nullptr, AgentActivity::idle},
        {"task an hour old, failure unseen", {{3600, false}},
         [](Rest& r) { r.card.failure = FailureInfo{"boom", std::nullopt, r.now}; }, AgentActivity::needsInput},
        {"one task still young", {{3600, false}, {3599, false}}, nullptr, AgentActivity::workingBackground},
        {"only monitors", {{7200, true}}, nullptr, AgentActivity::workingBackground},
        {"child task observed working", {{3600, false}}, [](Rest& r) { r.card.childTaskWorkingObserved = true; },
         AgentActivity::workingBackground},
        {"child task running", {{3600, false}}, [](Rest& r) { r.card.setChildTaskRunning(true); },
         AgentActivity::workingBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::workingBackground);
        for (const auto& [age, isMonitor] : c.tasks) addBackgroundTask(age, isMonitor);
        if (c.prepare) c.prepare(*this);
        card.lastActivity = now;  // keeps the stall backstop out of the way
        tick();
        EXPECT_EQ(card.status, c.expected);
    }
}

// A reminder is set, rings, and is cleared. Only the first ring is recorded, and clearing counts
// as activity on the card.
TEST_F(Rest, aReminderRingsOnceAndClearsWithAStir) {
    freshCard(AgentActivity::idle);
    const TimePoint due = addingSeconds(now, 600);
    apply(StatusInput::reminderSet(due));
    EXPECT_EQ(card.reminderDueAt, due);

    const TimePoint firstRing = addingSeconds(due, 1);
    // The ring time comes from the input, not the clock, which still stands 600 s before the due
    // time. The second ring, at due + 30 s, does not replace the first at due + 1 s.
    apply(StatusInput::reminderFired(firstRing));
    apply(StatusInput::reminderFired(addingSeconds(due, 30)));
    EXPECT_EQ(card.reminderFiredAt, firstRing);

    // A ringing reminder keeps the card from the archive.
    apply(StatusInput::sessionArchived());
    apply(StatusInput::sessionAutoArchived());
    EXPECT_FALSE(card.archived);

    // Separates the time of clearing from the card's creation, so the activity checks can tell
    // that the clearing stirred the card.
    advance(900);
    apply(StatusInput::reminderCleared());
    EXPECT_EQ(card.reminderDueAt, std::nullopt);
    EXPECT_EQ(card.reminderFiredAt, std::nullopt);
    EXPECT_EQ(card.lastActivity, now);
    EXPECT_EQ(card.lastStirAt, now);

    // Without a reminder, clearing and firing change nothing.
    const TimePoint stirred = now;
    advance(60);
    apply(StatusInput::reminderCleared());
    apply(StatusInput::reminderFired(now));
    EXPECT_EQ(card.lastActivity, stirred);
    EXPECT_EQ(card.reminderFiredAt, std::nullopt);

    // A card that cannot hold a reminder takes none.
    card.remoteHostId = "box";
    apply(StatusInput::reminderSet(due));
    EXPECT_EQ(card.reminderDueAt, std::nullopt);
}

// Neither the user nor the tidy rule can archive an asking card, since its ask would disappear
// from view. A working card can be archived by the user.
TEST_F(Rest, archivingSparesAskingCardsAndKeepsTheUsersArchive) {
    struct Case {
        const char* name;
        AgentActivity status;
        bool alreadyArchivedByUser;
        bool byUser;  // archived by the user, else by the tidy rule
        bool archived;
        bool byTidy;
    };
    // In the last case the tidy rule meets a card the user has already archived: it stays
    // archived, keeps its first archive time and is not relabelled as tidied.
    const std::vector<Case> cases{
        {"user archives an idle card", AgentActivity::idle, false, true, true, false},
        {"user archives a working card", AgentActivity::working, false, true, true, false},
        {"user archives an asking card", AgentActivity::needsInput, false, true, false, false},
        {"tidy archives an idle card", AgentActivity::idle, false, false, true, true},
        {"tidy archives an asking card", AgentActivity::needsInput, false, false, false, false},
        {"tidy leaves the user's archive", AgentActivity::idle, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(c.status);
        // Taken before the 30 s advance, so a tidy run that overwrote the archive time would show
        // up as a later time.
        const TimePoint userArchivedAt = now;
        if (c.alreadyArchivedByUser) {
            card.archived = true;
            card.archivedAt = userArchivedAt;
        }
        advance(30);
        apply(c.byUser ? StatusInput::sessionArchived() : StatusInput::sessionAutoArchived());
        EXPECT_EQ(card.archived, c.archived);
        EXPECT_EQ(card.archivedByTidy, c.byTidy);
        if (c.alreadyArchivedByUser) {
            EXPECT_EQ(card.archivedAt, userArchivedAt);
        } else {
            // A new archive is stamped with the current time, and a refused one must leave no time
            // behind.
            EXPECT_EQ(card.archivedAt, c.archived ? std::optional<TimePoint>(now) : std::nullopt);
        }
    }
}

// Runs through the whole status list instead of a chosen few, so each status has to fall on one
// side of the rule: finished and idle cards take the phase, the rest ignore it.
TEST_F(Rest, restPhaseMovesOnlyForARestingCard) {
    for (AgentActivity status : allAgentActivities) {
        SCOPED_TRACE(std::string(rawValue(status)));
        freshCard(status);
        // A fresh card's last activity is its creation time, so a refused move must still show
        // this value after the 10 s advance.
        const TimePoint created = now;
        advance(10);
        apply(StatusInput::restMoved(SessionRestPhase::dormant));
        const bool resting = status == AgentActivity::finishedFlare || status == AgentActivity::idle;
        EXPECT_EQ(card.manualRestPhase, resting ? std::optional(SessionRestPhase::dormant) : std::nullopt);
        // An accepted move counts as activity and brings the time to now.
        EXPECT_EQ(card.lastActivity, resting ? now : created);
    }
}
