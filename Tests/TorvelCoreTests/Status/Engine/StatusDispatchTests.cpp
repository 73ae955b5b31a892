/*
 * Feeds StatusInput values to the engine through StatusEngineFixture and checks what they do to
 * the card and which side effects come back. The tests set card fields by hand, move the fixture's
 * clock with advance where time matters, apply an input and read the card again. Several inputs
 * are gated: agent-list reports need a card flagged as known from the list alone, sniffed findings
 * need a pending sniff, and a restored ledger needs a card without one. State builds up on a
 * fixture's card, so where a test applies several inputs in a row, their order matters.
 */
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Activity = ClaudeAgentList::Activity;

void makeAgentListOnly(SessionSnapshot& card) {
    card.source = "claude";
    card.claudeAgentListOnly = true;
}

} // namespace

TEST(StatusDispatch, agentListObservationsDriveOnlyAnAgentListOnlyClaudeCard) {
    StatusEngineFixture f;
    makeAgentListOnly(f.card);
    f.apply(StatusInput::claudeAgentListObserved(Activity::waiting));
    EXPECT_EQ(f.card.status, AgentActivity::needsInput);

    // Dismissing sends the card to idle and sets a latch. The list goes on reporting waiting, and
    // the latch keeps that repeat from reopening the ask just dismissed.
    f.apply(StatusInput::needsYouDismissed());
    ASSERT_TRUE(f.card.needsYouDismissLatch);
    ASSERT_EQ(f.card.status, AgentActivity::idle);
    f.apply(StatusInput::claudeAgentListObserved(Activity::waiting));
    EXPECT_EQ(f.card.status, AgentActivity::idle);

    // A working report clears the latch, so the next waiting counts as a new ask and brings
    // needsInput back.
    f.apply(StatusInput::claudeAgentListObserved(Activity::working));
    EXPECT_EQ(f.card.status, AgentActivity::working);
    EXPECT_FALSE(f.card.needsYouDismissLatch);
    f.apply(StatusInput::claudeAgentListObserved(Activity::waiting));
    EXPECT_EQ(f.card.status, AgentActivity::needsInput);
    // An unknown report has two outcomes: it ends an ask, taking needsInput to idle, but leaves a
    // working card working.
    f.apply(StatusInput::claudeAgentListObserved(Activity::unknown));
    EXPECT_EQ(f.card.status, AgentActivity::idle);
    f.apply(StatusInput::claudeAgentListObserved(Activity::working));
    f.apply(StatusInput::claudeAgentListObserved(Activity::unknown));
    EXPECT_EQ(f.card.status, AgentActivity::working);
    f.apply(StatusInput::claudeAgentListObserved(Activity::idle));
    EXPECT_EQ(f.card.status, AgentActivity::idle);
    EXPECT_TRUE(f.card.claudeAgentListOnly);  // observing the list is not live observation

    struct Case {
        const char* name;
        void (*arrange)(SessionSnapshot&);
    };
    // Each entry breaks one condition on an otherwise fitting card. The probe is a working report,
    // since it would move the idle card if it got through.
    const std::vector<Case> ignored = {
        {"live card", [](SessionSnapshot& card) { card.claudeAgentListOnly = false; }},
        {"other source", [](SessionSnapshot& card) { card.source = "codex"; }},
        {"open ask", [](SessionSnapshot& card) {
             card.openPrompts = {prompt("p", PromptKind::question, PromptOrigin::socket)};
         }},
        {"unseen failure", [](SessionSnapshot& card) { card.failure = failureAt(engineEpoch); }},
    };
    for (const Case& c : ignored) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture g;
        makeAgentListOnly(g.card);
        c.arrange(g.card);
        g.apply(StatusInput::claudeAgentListObserved(Activity::working));
        EXPECT_EQ(g.card.status, AgentActivity::idle);
    }
}

TEST(StatusDispatch, aHookOnAnAgentListOnlyAskFirstDropsTheAskThenApplies) {
    StatusEngineFixture f;
    makeAgentListOnly(f.card);
    f.apply(StatusInput::claudeAgentListObserved(Activity::waiting));
    ASSERT_EQ(f.card.status, AgentActivity::needsInput);
    // Leftovers of a witness-only run and a child-task episode are planted so the hook has
    // something to clear; it has to end both along with the agent-list flag.
    f.card.witnessOnlyRunning = true;
    f.card.setChildTaskRunning(true);
    f.card.childTaskEpisodeChildren = {"child"};

    f.hook("PostToolUse", {{"tool_name", "Read"}});
    EXPECT_EQ(f.card.status, AgentActivity::working);  // PostToolUse alone never leaves an ask
    EXPECT_FALSE(f.card.claudeAgentListOnly);
    EXPECT_FALSE(f.card.witnessOnlyRunning);
    EXPECT_FALSE(f.card.childTaskRunning());
    EXPECT_TRUE(f.card.childTaskEpisodeChildren.empty());
}

TEST(StatusDispatch, flareExpiresOnTheTickAtItsTimeToLive) {
    // The limit is inclusive: at 599 seconds the flare stands, at 600 it is gone. Neither tick
    // returns an effect.
    for (double age : {599.0, 600.0}) {
        SCOPED_TRACE(age);
        StatusEngineFixture f;
        f.card.status = AgentActivity::finishedFlare;
        f.card.flareEvidence = FlareEvidence::reported;
        f.advance(age);
        EXPECT_TRUE(f.apply(StatusInput::tick("s1")).empty());
        EXPECT_EQ(f.card.status, age >= 600 ? AgentActivity::idle : AgentActivity::finishedFlare);
    }

    // Ticks and witness samples do not reach an agent-list-only card.
    StatusEngineFixture f;
    makeAgentListOnly(f.card);
    f.card.status = AgentActivity::finishedFlare;
    // One second past the limit an ordinary card would have gone idle, so the flare that remains
    // shows the tick was not acted on; the empty witnessStatus shows the same for the sample.
    f.advance(601);
    f.apply(StatusInput::tick("s1"));
    f.apply(StatusInput::witnessSample({WitnessSample::PaneStatus::working, false, false}));
    EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
    EXPECT_FALSE(f.card.witnessStatus);
}

TEST(StatusDispatch, theTickReturnsTheStallBackstopsSniff) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    f.card.lastActivity = f.now;
    // A tick 300 seconds after the last activity of a working card asks for a sniff of the
    // transcript. It only asks: the card is marked sniffPending, and a second tick returns nothing
    // while that mark stands, so the request is not repeated.
    f.advance(300);
    EXPECT_EQ(f.apply(StatusInput::tick("s-tick")),
              (StatusEngine::Effects{SideEffect::sniffTranscriptTail("s-tick")}));
    EXPECT_EQ(f.card.sideState, StatusSideState::sniffPending);
    EXPECT_TRUE(f.apply(StatusInput::tick("s-tick")).empty());
}

TEST(StatusDispatch, sniffedFindingsCountOnlyWhileASniffIsPending) {
    struct Case {
        const char* name;
        bool fromSniff;
        bool sniffPending;
        bool applied;
    };
    // The pending mark matters only to findings flagged as sniffed, which are dropped without it;
    // others are taken at once. The same three cases run for failures, limit stalls and server
    // waits.
    const std::vector<Case> cases = {
        {"sniffed, no sniff pending", true, false, false},
        {"sniffed, sniff pending", true, true, true},
        {"not sniffed", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arrange = [&c](SessionSnapshot& card) {
            card.status = AgentActivity::working;
            if (c.sniffPending) card.sideState = StatusSideState::sniffPending;
        };

        // Each kind of finding is tried on a fresh card, so that one of them cannot affect whether
        // the next is let in.
        StatusEngineFixture failure;
        arrange(failure.card);
        failure.apply(StatusInput::failureDetected(failureAt(failure.now), c.fromSniff));
        EXPECT_EQ(failure.card.failure.has_value(), c.applied);

        StatusEngineFixture stall;
        arrange(stall.card);
        stall.apply(StatusInput::limitStallDetected(
            *LimitStall::make("rate_limit", "Limit reached", "5h", stall.now, LimitStall::Source::transcript),
            c.fromSniff));
        EXPECT_EQ(stall.card.limitStall.has_value(), c.applied);

        StatusEngineFixture wait;
        arrange(wait.card);
        wait.apply(StatusInput::serverWaitDetected(
            *ServerWait::make("server_error", "Overloaded", wait.now, ServerWait::Source::transcript), c.fromSniff));
        EXPECT_EQ(wait.card.serverWait.has_value(), c.applied);
    }
}

TEST(StatusDispatch, flareConfirmedFlaresWithThePendingEvidenceOnlyWhileASniffIsPending) {
    struct Case {
        const char* name;
        bool pending;
        std::optional<FlareEvidence> evidence;
        bool stampedInterrupt;
        AgentActivity expected;
        std::optional<FlareEvidence> expectedEvidence;
    };
    // Unless a sniff is pending, the confirmation leaves the card working, even with evidence at
    // hand. When one is, the pending evidence becomes the flare's own, and with none stored it
    // counts as inferred. An interrupted turn still reaches finishedFlare; the difference lies in
    // flareSuppressed.
    const std::vector<Case> cases = {
        {"no sniff", false, FlareEvidence::marker, false, AgentActivity::working, std::nullopt},
        {"marker", true, FlareEvidence::marker, false, AgentActivity::finishedFlare, FlareEvidence::marker},
        {"no evidence", true, std::nullopt, false, AgentActivity::finishedFlare, FlareEvidence::inferred},
        {"interrupted turn", true, FlareEvidence::inferred, true, AgentActivity::finishedFlare,
         FlareEvidence::inferred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::working;
        if (c.pending) f.card.sideState = StatusSideState::sniffPending;
        f.card.pendingFlareEvidence = c.evidence;
        f.card.turnEndStamped = c.stampedInterrupt;
        f.card.interrupted = c.stampedInterrupt;
        f.apply(StatusInput::flareConfirmed());
        EXPECT_EQ(f.card.status, c.expected);
        EXPECT_EQ(f.card.flareEvidence, c.expectedEvidence);
        EXPECT_EQ(f.card.flareSuppressed, c.stampedInterrupt);
        // sideState ends at none in every case, so a second confirmation would find no sniff to
        // settle.
        EXPECT_EQ(f.card.sideState, StatusSideState::none);
    }
}

TEST(StatusDispatch, restoredLedgerResumesTheBackgroundRunWhenItsWorkIsYoung) {
    struct Case {
        const char* name;
        bool monitor;
        double ageMinutes;
        std::optional<double> runningSinceMinutesAgo;
        bool stalled;
        AgentActivity expected;
    };
    // The run resumes for a task that is not a monitor, is young enough and meets no limit stall.
    // The cases put the age limit somewhere between 10 and 61 minutes. The monitor and the stalled
    // task are both 10 minutes old, so age cannot be what keeps them idle.
    const std::vector<Case> cases = {
        {"monitor only", true, 10, 10, false, AgentActivity::idle},
        {"young task", false, 10, 10, false, AgentActivity::workingBackground},
        {"young task, no running time", false, 10, std::nullopt, false, AgentActivity::workingBackground},
        {"aged task", false, 61, 61, false, AgentActivity::idle},
        {"stalled", false, 10, 10, true, AgentActivity::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        // Puts the old bucket time 26 hours before the restore, 7200 seconds plus the 24 hours
        // advanced below, so it cannot be mistaken for a running time of 10 minutes ago.
        f.card.enteredBucketAt = addingSeconds(f.now, -7200);
        f.advance(24 * 3600);
        if (c.stalled)
            f.card.limitStall =
                LimitStall::make("rate_limit", "Limit", std::nullopt, f.now, LimitStall::Source::transcript);
        std::optional<TimePoint> runningSince;
        if (c.runningSinceMinutesAgo) runningSince = f.later(-60 * *c.runningSinceMinutesAgo);
        const BackgroundTask task("toolu_bg", "dev server", f.later(-60 * c.ageMinutes), false, false, c.monitor);
        const TimePoint bucketBefore = f.card.enteredBucketAt;
        f.apply(StatusInput::backgroundLedgerRestored({task}, runningSince));
        EXPECT_EQ(f.card.backgroundTasks, std::vector<BackgroundTask>{task});
        EXPECT_EQ(f.card.status, c.expected);
        if (c.expected == AgentActivity::workingBackground) {
            // With a known running time the bucket starts there, 600 seconds before now; without
            // one the earlier time is kept rather than stamped anew.
            EXPECT_EQ(f.card.enteredBucketAt, runningSince.value_or(bucketBefore));
            EXPECT_FALSE(f.card.lastStirAt);  // set directly, not a transition
        }
    }

    // A card that already keeps a ledger, or an empty restore, is left as it is.
    StatusEngineFixture f;
    const BackgroundTask kept("toolu_kept", "kept", f.now, false, false, true);
    f.card.backgroundTasks = {kept};
    // The new task is young and not a monitor, so by the table above it would start a run if it
    // were taken in; idle and the old ledger show that it was not.
    f.apply(StatusInput::backgroundLedgerRestored({BackgroundTask("toolu_new", "new", f.now, false, false, false)},
                                                  f.now));
    f.apply(StatusInput::backgroundLedgerRestored({}, f.now));
    EXPECT_EQ(f.card.backgroundTasks, std::vector<BackgroundTask>{kept});
    EXPECT_EQ(f.card.status, AgentActivity::idle);
}

TEST(StatusDispatch, plainVerdictsChangeOnlyWhatTheyName) {
    StatusEngineFixture f;
    // needsInput is chosen to show that an answer clears the four error records but does not
    // itself end the ask.
    f.card.status = AgentActivity::needsInput;
    f.card.failure = failureAt(f.now);
    f.card.lastTailError = TailErrorRecord{};
    f.card.limitStall = LimitStall::make("rate_limit", "Limit", std::nullopt, f.now, LimitStall::Source::stopFailure);
    f.card.serverWait = ServerWait::make("server_error", std::nullopt, f.now, ServerWait::Source::stopFailure);
    f.apply(StatusInput::humanAnswered());
    EXPECT_FALSE(f.card.failure);
    EXPECT_FALSE(f.card.lastTailError);
    EXPECT_FALSE(f.card.limitStall);
    EXPECT_FALSE(f.card.serverWait);
    EXPECT_EQ(f.card.status, AgentActivity::needsInput);

    // Clearing ignores the source the stall or wait was learned from.
    f.card.limitStall = LimitStall::make("rate_limit", "Limit", std::nullopt, f.now, LimitStall::Source::stopFailure);
    f.card.serverWait = ServerWait::make("server_error", std::nullopt, f.now, ServerWait::Source::stopFailure);
    f.apply(StatusInput::limitStallCleared(LimitStall::Source::transcript));
    f.apply(StatusInput::serverWaitCleared(ServerWait::Source::transcript));
    EXPECT_FALSE(f.card.limitStall);
    EXPECT_FALSE(f.card.serverWait);

    f.card.witnessStatus = "blocked";
    f.card.witnessSince = f.now;
    f.card.witnessIsStandIn = true;
    f.card.witnessMarkerBacked = true;
    f.apply(StatusInput::witnessUnusable());
    EXPECT_FALSE(f.card.witnessStatus);
    EXPECT_FALSE(f.card.witnessSince);
    EXPECT_FALSE(f.card.witnessIsStandIn);
    EXPECT_FALSE(f.card.witnessMarkerBacked);
}

TEST(StatusDispatch, parkingAndUnarchivingStampTheCardsActivity) {
    StatusEngineFixture f;
    // The clock starts at engineEpoch, so after 60 seconds an unchanged lastActivity can be told
    // from a stamped one: parking leaves it, unparking sets it to now.
    f.card.lastActivity = f.now;
    f.advance(60);
    f.apply(StatusInput::sessionParked());
    EXPECT_TRUE(f.card.parked);
    EXPECT_EQ(f.card.lastActivity, engineEpoch);
    f.apply(StatusInput::sessionUnparked());
    EXPECT_FALSE(f.card.parked);
    EXPECT_EQ(f.card.lastActivity, f.now);
    EXPECT_EQ(f.card.lastStirAt, f.now);

    f.advance(60);
    f.apply(StatusInput::sessionUnarchived());  // not archived: nothing
    EXPECT_EQ(f.card.lastActivity, f.later(-60));

    f.apply(StatusInput::sessionAutoArchived());
    ASSERT_TRUE(f.card.archived);
    ASSERT_TRUE(f.card.archivedByTidy);
    f.advance(5);
    f.apply(StatusInput::sessionUnarchived());
    EXPECT_FALSE(f.card.archived);
    EXPECT_FALSE(f.card.archivedAt);
    EXPECT_FALSE(f.card.archivedByTidy);
    EXPECT_EQ(f.card.lastActivity, f.now);
    EXPECT_EQ(f.card.lastStirAt, f.now);
}

TEST(StatusDispatch, aReminderIsStoredOnlyOnACardThatCanHoldOne) {
    StatusEngineFixture f;
    // A reminder that has already fired is forgotten when a new one is set, so the old firing
    // cannot be read as the new one's.
    f.card.reminderFiredAt = f.now;
    f.apply(StatusInput::reminderSet(f.later(3600)));
    EXPECT_EQ(f.card.reminderDueAt, f.later(3600));
    EXPECT_FALSE(f.card.reminderFiredAt);

    StatusEngineFixture remote;
    remote.card.remoteHostId = "host-1";
    remote.apply(StatusInput::reminderSet(remote.later(3600)));
    EXPECT_FALSE(remote.card.reminderDueAt);
}

TEST(StatusDispatch, childTaskNewsJoinsTheEpisodeOnlyWhenTheCardRestedOrRanOne) {
    StatusEngineFixture resting;
    resting.apply(StatusInput::childTaskWorked("child-1"));
    EXPECT_EQ(resting.card.status, AgentActivity::working);
    EXPECT_TRUE(resting.card.childTaskRunning());
    // An ask from a second child joins the running episode although the card is already working:
    // what counts is that a child task was running on it.
    resting.apply(StatusInput::childTaskAskOpened(
        prompt(SessionSnapshot::childTaskPromptId("child-2"), PromptKind::question, PromptOrigin::childTask),
        "child-2"));
    EXPECT_EQ(resting.card.status, AgentActivity::needsInput);
    EXPECT_EQ(resting.card.childTaskEpisodeChildren, (std::set<std::string>{"child-1", "child-2"}));
    resting.apply(StatusInput::childTaskWorked(""));
    EXPECT_EQ(resting.card.status, AgentActivity::needsInput);
    EXPECT_EQ(resting.card.childTaskEpisodeChildren.size(), 2u);

    StatusEngineFixture busy;
    // This card is working without a child task running, so the child's news starts no episode on
    // it. The event still counts as live and clears the agent-list flag.
    busy.card.status = AgentActivity::working;
    busy.card.claudeAgentListOnly = true;
    busy.apply(StatusInput::childTaskWorked("child-1"));
    EXPECT_FALSE(busy.card.childTaskRunning());
    EXPECT_TRUE(busy.card.childTaskEpisodeChildren.empty());
    EXPECT_FALSE(busy.card.claudeAgentListOnly);
}

TEST(StatusDispatch, promptOpenedIsLiveAndForgetsTheAsksAnInterruptWaitedFor) {
    StatusEngineFixture f;
    f.card.claudeAgentListOnly = true;
    f.card.witnessOnlyRunning = true;
    f.card.status = AgentActivity::needsInput;
    f.card.openPrompts = {prompt("a", PromptKind::question, PromptOrigin::socket)};
    // The ask waited for is still open when a new one arrives. The waiting list is emptied all the
    // same, while "a" itself stays, giving two prompts.
    f.card.pendingInterruptAskIds = {"a"};
    f.apply(StatusInput::promptOpened(prompt("b", PromptKind::permission, PromptOrigin::socket)));
    EXPECT_FALSE(f.card.claudeAgentListOnly);
    EXPECT_FALSE(f.card.witnessOnlyRunning);
    EXPECT_TRUE(f.card.pendingInterruptAskIds.empty());
    EXPECT_EQ(f.card.openPrompts.size(), 2u);
    EXPECT_TRUE(f.card.isWaitingOnPermission());
}

TEST(StatusDispatch, aRemoteCardsPidIsNeverHandedOutForMonitoring) {
    StatusEngineFixture f;
    f.card.remoteHostId = "host-1";
    f.card.cliPid = 4242;
    StatusEngine::Effects all;
    const auto collect = [&all](const StatusEngine::Effects& effects) {
        all.insert(all.end(), effects.begin(), effects.end());
    };
    const std::vector<const char*> story = {"SessionStart", "UserPromptSubmit", "PreToolUse", "PostToolUse",
                                            "Stop",         "StopFailure",      "SessionEnd"};
    // The pid is both on the card and in each payload, so neither route may lead to a monitor
    // effect.
    for (const char* name : story) collect(f.hook(name, {{"session_id", "remote:host-1:s1"}, {"_ppid", 4242}}));
    f.advance(3600);
    collect(f.apply(StatusInput::tick("remote:host-1:s1")));
    for (const SideEffect& effect : all) {
        EXPECT_FALSE(effect.as<SideEffect::TryMonitorSession>());
        EXPECT_FALSE(effect.as<SideEffect::StopMonitor>());
    }
    // The exact list is compared as well: one removal for the whole story, with the tick an hour
    // later included.
    EXPECT_EQ(all, (StatusEngine::Effects{SideEffect::removeSession("remote:host-1:s1")}));
}
