/*
 * Checks how a card moves through the start, end and interruption of a turn. Tests either call
 * endTurn and applyTurnStart on the engine directly or send hooks and StatusInput values through
 * the fixture, then read the card's status, its flare fields and its end markers. The central rule
 * is the stamp: the first clean end sets turnEndStamped and fixes interrupted, and later ends
 * cannot change that until a new prompt clears the stamp. Open asks, failures, subagents and
 * background tasks can each hold a card back from flaring. Table tests build a new fixture for
 * each row, so no card state carries over.
 */
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace torvel;
using namespace torvel::testing;

namespace {

// With this frontier on the card, an inferred end leaves the markers unset even when the caller
// asks for a clean-end stamp, as the "frontier refuses" row below shows.
DoneActivityFrontier refusingFrontier() {
    DoneActivityFrontier frontier(1, {});
    frontier.requiresAttributedCompletion = true;
    return frontier;
}

} // namespace

TEST(Turns, endTurnFlaresOrKeepsTheCardBusyForWorkThatGoesOn) {
    struct Case {
        const char* name;
        AgentActivity status;
        std::optional<AgentActivity> subagent;
        std::optional<bool> taskIsMonitor;  // a task started a minute before the end
        // Seconds the clock moves between adding the task and ending the turn. An ordinary task 60
        // seconds old keeps the card in the background state, while one 3600 seconds old no longer
        // does.
        double taskAge = 60;
        AgentActivity expected;
    };
    // The rows also fix which state wins. An asking card stays asking even with a working subagent
    // and a young task. A subagent that works or asks keeps the card working, but one that is done
    // does not. A monitor task never holds back the flare here, and an idle card without a busy
    // subagent stays idle rather than flaring.
    const std::vector<Case> cases = {
        {"plain", AgentActivity::working, std::nullopt, std::nullopt, 60, AgentActivity::finishedFlare},
        {"subagent working", AgentActivity::working, AgentActivity::working, std::nullopt, 60,
         AgentActivity::working},
        {"subagent asking", AgentActivity::working, AgentActivity::needsInput, std::nullopt, 60,
         AgentActivity::working},
        {"subagent done", AgentActivity::working, AgentActivity::finishedFlare, std::nullopt, 60,
         AgentActivity::finishedFlare},
        {"monitor", AgentActivity::working, std::nullopt, true, 60, AgentActivity::finishedFlare},
        {"young task", AgentActivity::working, std::nullopt, false, 60, AgentActivity::workingBackground},
        {"aged task", AgentActivity::working, std::nullopt, false, 3600, AgentActivity::finishedFlare},
        {"asking", AgentActivity::needsInput, AgentActivity::working, false, 60, AgentActivity::needsInput},
        {"background ends", AgentActivity::workingBackground, std::nullopt, std::nullopt, 60,
         AgentActivity::finishedFlare},
        {"idle", AgentActivity::idle, std::nullopt, std::nullopt, 60, AgentActivity::idle},
        {"idle with subagent", AgentActivity::idle, AgentActivity::working, std::nullopt, 60,
         AgentActivity::working},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = c.status;
        if (c.subagent) {
            SubagentState subagent("a1", "Explore", f.clock);
            subagent.status = *c.subagent;
            f.card.subagents.insert_or_assign("a1", subagent);
        }
        // No value means no task, false an ordinary task and true a monitor. The task has to be
        // added before the clock advances, since its start time is the current time and the
        // advance is what gives it its age.
        if (c.taskIsMonitor) f.card.backgroundTasks.emplace_back("toolu_bg", "tail", f.now, false, false, *c.taskIsMonitor);
        f.advance(c.taskAge);
        // After the card come whether the turn was interrupted, the time of the end, the evidence
        // for it and whether it may stamp a clean end.
        f.engine.endTurn(f.card, false, f.now, FlareEvidence::reported, true);
        EXPECT_EQ(f.card.status, c.expected);
        // The stamp and the five-second suppression window are set in every row, even where the
        // card stays busy, asking or idle. They record that the turn ended, not that the card
        // flared.
        EXPECT_TRUE(f.card.turnEndStamped);
        EXPECT_EQ(f.card.postStopSuppressionUntil, f.later(5));
    }
}

TEST(Turns, theFirstCleanEndOfATurnFixesWhetherItWasInterrupted) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    // An ask id left waiting by an earlier interrupt. Ending the turn must empty the set, or the
    // old id could affect a later turn.
    f.card.pendingInterruptAskIds = {"x"};
    f.engine.endTurn(f.card, true, f.now, FlareEvidence::reported, true);
    EXPECT_TRUE(f.card.interrupted);
    EXPECT_TRUE(f.card.turnEndStamped);
    EXPECT_TRUE(f.card.pendingInterruptAskIds.empty());

    // The card is already stamped, so this end, reported as not interrupted, cannot turn
    // interrupted back to false or let the suppressed flare show.
    f.engine.endTurn(f.card, false, f.now, FlareEvidence::reported, true);
    EXPECT_TRUE(f.card.interrupted);
    EXPECT_TRUE(f.card.flareSuppressed);

    // A new turn lets the next end stamp again.
    f.hook("UserPromptSubmit", {{"prompt", "again"}});
    EXPECT_FALSE(f.card.turnEndStamped);
    f.hook("Stop");
    EXPECT_FALSE(f.card.interrupted);
    EXPECT_FALSE(f.card.flareSuppressed);
}

TEST(Turns, aCleanEndSettlesAFailureTheUserHasSeen) {
    struct Case {
        const char* name;
        bool acknowledged;
        bool interrupted;
        bool alreadyStamped;
        // True only when the failure was seen, the end was not interrupted and the turn had no
        // stamp yet. Each of the other rows breaks one of these conditions.
        bool cleared;
    };
    const std::vector<Case> cases = {
        {"seen, clean", true, false, false, true},
        {"seen, interrupted", true, true, false, false},
        {"seen, second end", true, false, true, false},
        {"unseen", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::working;
        f.card.failure = failureAt(f.now);
        f.card.failureAcknowledged = c.acknowledged;
        // The tombstone mark is set along with the failure to show that both are cleared, or both
        // kept, by the same end.
        f.card.isTombstone = true;
        f.card.recordedSubagentDeaths = {"reason"};
        f.card.turnEndStamped = c.alreadyStamped;
        f.engine.endTurn(f.card, c.interrupted, f.now, FlareEvidence::reported, true);
        EXPECT_EQ(!f.card.failure.has_value(), c.cleared);
        EXPECT_EQ(!f.card.isTombstone, c.cleared);
        // An unseen failure never flares; a seen one does.
        EXPECT_EQ(f.card.status, c.acknowledged ? AgentActivity::finishedFlare : AgentActivity::needsInput);
    }
}

TEST(Turns, anEndTheFrontierRefusesOrThatIsOnlyDeclaredLeavesTheMarkersAlone) {
    struct Case {
        const char* name;
        bool refusingFrontier;
        bool stampsCleanEnd;
    };
    // Two separate ways to miss the stamp: the caller does not ask for one, or it asks and the
    // frontier refuses.
    const std::vector<Case> cases = {
        {"agent-declared end", false, false},
        {"frontier refuses", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::working;
        // The latch and the limit stall are set beforehand to show that an end without a stamp
        // still clears them, because only the end markers depend on the stamp.
        f.card.needsYouDismissLatch = true;
        f.card.limitStall = LimitStall::make("rate_limit", "Limit reached", std::nullopt, f.now,
                                             LimitStall::Source::transcript);
        if (c.refusingFrontier) f.card.doneActivityFrontier = refusingFrontier();
        // The end is passed as interrupted, yet the card's interrupted flag stays false because
        // that flag is written only with the stamp. The interruption still shows in
        // flareSuppressed.
        f.engine.endTurn(f.card, true, f.now, FlareEvidence::inferred, c.stampsCleanEnd);
        EXPECT_FALSE(f.card.turnEndSeen);
        EXPECT_FALSE(f.card.turnEndStamped);
        EXPECT_FALSE(f.card.interrupted);
        EXPECT_FALSE(f.card.needsYouDismissLatch);
        EXPECT_FALSE(f.card.limitStall);
        EXPECT_EQ(f.card.postStopSuppressionUntil, f.later(5));
        EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
        EXPECT_TRUE(f.card.flareSuppressed);
        EXPECT_EQ(f.card.flareEvidence, FlareEvidence::inferred);
    }
}

TEST(Turns, aReportedCleanEndUpgradesAnInferredFlare) {
    struct Case {
        const char* name;
        FlareEvidence given;
        bool interrupted;
        bool stampedInterrupt;
        FlareEvidence expected;
    };
    // The upgrade needs reported evidence, an end that is not interrupted and a card not already
    // stamped as interrupted. The last three rows each fail one of these, so the flare remains
    // inferred.
    const std::vector<Case> cases = {
        {"reported", FlareEvidence::reported, false, false, FlareEvidence::reported},
        {"marker", FlareEvidence::marker, false, false, FlareEvidence::inferred},
        {"interrupted", FlareEvidence::reported, true, false, FlareEvidence::inferred},
        {"stamped as interrupted", FlareEvidence::reported, false, true, FlareEvidence::inferred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::finishedFlare;
        f.card.flareEvidence = FlareEvidence::inferred;
        // Both fields are set together because an interrupted turn that has been stamped carries
        // both. The interrupted flag is what a later clean report must not override.
        f.card.turnEndStamped = c.stampedInterrupt;
        f.card.interrupted = c.stampedInterrupt;
        f.engine.endTurn(f.card, c.interrupted, f.now, c.given, true);
        EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
        EXPECT_EQ(f.card.flareEvidence, c.expected);
    }
}

TEST(Turns, aTranscriptInterruptCountsOnlyForTheCurrentTurn) {
    struct Case {
        const char* name;
        std::optional<std::string> promptId;
        std::optional<double> at;  // seconds after the turn started
        bool applies;
    };
    // When both sides have a prompt id, the ids alone decide: "p-2" is refused although it comes
    // 10 seconds after the start. Without an id in the interrupt the time decides, and the start
    // itself counts, so 0 applies and -1 does not. With neither, the interrupt is ignored.
    const std::vector<Case> cases = {
        {"same prompt", "p-1", std::nullopt, true},
        {"other prompt, even if later", "p-2", 10, false},
        {"by time, after the start", std::nullopt, 10, true},
        {"by time, at the start", std::nullopt, 0, true},
        {"by time, before the start", std::nullopt, -1, false},
        {"neither", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::working;
        f.card.claudeTurnPromptId = "p-1";
        f.card.claudeTurnStartedAt = f.now;
        // A pending side state shows whether the card was touched at all: an interrupt that
        // applies resets it, and one that does not must leave it as it was.
        f.card.sideState = StatusSideState::sniffPending;
        ClaudeTranscriptInterrupt interrupt;
        interrupt.promptId = c.promptId;
        if (c.at) interrupt.occurredAt = addingSeconds(f.now, *c.at);
        f.apply(StatusInput::transcriptTurnInterrupted(interrupt));
        EXPECT_EQ(f.card.status, c.applies ? AgentActivity::finishedFlare : AgentActivity::working);
        EXPECT_EQ(f.card.flareSuppressed, c.applies);
        EXPECT_EQ(f.card.sideState, c.applies ? StatusSideState::none : StatusSideState::sniffPending);
    }

    // A turn named by time only matches an interrupt without a prompt id by time.
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    f.card.claudeTurnStartedAt = f.now;
    // The card has no prompt id to compare "p-9" with, so the time decides, and one second after
    // the start falls within the turn.
    f.apply(StatusInput::transcriptTurnInterrupted({"p-9", f.later(1), true}));
    EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
}

TEST(Turns, aTranscriptInterruptActsByTheCardsState) {
    StatusEngineFixture asking;
    asking.card.claudeTurnPromptId = "p-1";
    // Both asks are still open when the transcript reports the interrupt, so the turn cannot end
    // yet. Their ids are stored, whatever their origin, and the end stays unstamped until they are
    // gone.
    asking.card.openPrompts = {prompt("a", PromptKind::permission, PromptOrigin::socket),
                               prompt("b", PromptKind::question, PromptOrigin::notification)};
    asking.card.status = AgentActivity::needsInput;
    asking.apply(StatusInput::transcriptTurnInterrupted({"p-1", std::nullopt, false}));
    EXPECT_EQ(asking.card.status, AgentActivity::needsInput);
    EXPECT_EQ(asking.card.pendingInterruptAskIds, (std::set<std::string>{"a", "b"}));
    EXPECT_FALSE(asking.card.turnEndStamped);

    StatusEngineFixture failed;  // asking only because of a failure
    failed.card.claudeTurnPromptId = "p-1";
    failed.card.status = AgentActivity::needsInput;
    failed.card.failure = failureAt(failed.now);
    // A failure is not an open ask, so there is nothing to wait for and the end is stamped at
    // once. The failure has not been acknowledged, which keeps the card asking instead of flaring.
    failed.apply(StatusInput::transcriptTurnInterrupted({"p-1", std::nullopt, false}));
    EXPECT_EQ(failed.card.status, AgentActivity::needsInput);
    EXPECT_TRUE(failed.card.turnEndStamped);
    EXPECT_TRUE(failed.card.interrupted);

    StatusEngineFixture flaring;
    flaring.card.claudeTurnPromptId = "p-1";
    flaring.card.status = AgentActivity::finishedFlare;
    flaring.card.flareEvidence = FlareEvidence::reported;
    flaring.card.enteredBucketAt = flaring.now;
    // Three seconds pass so that a rewritten enteredBucketAt would differ from engineEpoch. The
    // late interrupt suppresses the flare and stamps the end, but it keeps the reported evidence
    // and the time at which the card began to flare.
    flaring.advance(3);
    flaring.apply(StatusInput::transcriptTurnInterrupted({"p-1", std::nullopt, false}));
    EXPECT_TRUE(flaring.card.flareSuppressed);
    EXPECT_TRUE(flaring.card.interrupted);
    EXPECT_TRUE(flaring.card.turnEndStamped);
    EXPECT_TRUE(flaring.card.turnEndSeen);
    EXPECT_EQ(flaring.card.flareEvidence, FlareEvidence::reported);
    EXPECT_EQ(flaring.card.enteredBucketAt, engineEpoch);

    // Already stamped, stalled or agent-list-only: the interrupt is too late or not ours.
    for (int blocker = 0; blocker < 3; ++blocker) {
        SCOPED_TRACE(blocker);
        StatusEngineFixture f;
        f.card.claudeTurnPromptId = "p-1";
        f.card.status = AgentActivity::working;
        if (blocker == 0) f.card.turnEndStamped = true;
        if (blocker == 1)
            f.card.serverWait = ServerWait::make("server_error", std::nullopt, f.now, ServerWait::Source::transcript);
        if (blocker == 2) f.card.claudeAgentListOnly = true;
        // The prompt id matches the card's turn, so the blocker set above is the only thing that
        // can stop this interrupt. A card left working shows that it did.
        f.apply(StatusInput::transcriptTurnInterrupted({"p-1", std::nullopt, false}));
        EXPECT_EQ(f.card.status, AgentActivity::working);
    }
}

TEST(Turns, anInterruptSeenWhileAskingEndsTheTurnOnceTheAsksAreGone) {
    StatusEngineFixture f;
    f.card.claudeTurnPromptId = "p-1";
    f.apply(StatusInput::promptOpened(prompt("toolu_1", PromptKind::permission, PromptOrigin::socket)));
    f.apply(StatusInput::transcriptTurnInterrupted({"p-1", std::nullopt, true}));
    // The rest of the test depends on this ask being recorded as the one the interrupt waits for,
    // so it is asserted before the ask is taken away.
    ASSERT_EQ(f.card.pendingInterruptAskIds, (std::set<std::string>{"toolu_1"}));

    // Losing the socket removes the last ask the interrupt was waiting for. That ends the turn as
    // interrupted without any further end event.
    f.apply(StatusInput::promptSocketDisconnected("toolu_1"));
    EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
    EXPECT_TRUE(f.card.flareSuppressed);
    EXPECT_TRUE(f.card.interrupted);
}

// Agents that keep a log of their own write the user's interrupt there; the record is known to be
// of the running turn by its time alone.
TEST(Turns, anAgentsOwnInterruptRecordEndsTheTurnItWasWrittenIn) {
    StatusEngineFixture working;
    working.hook("BeforeAgent", {{"prompt", "Say hello"}});
    ASSERT_EQ(working.card.status, AgentActivity::working);
    working.advance(2);
    // The turn began two seconds ago and the record is dated one second ago, so it was written one
    // second into the turn and applies.
    working.apply(StatusInput::agentTurnInterrupted(working.later(-1)));
    EXPECT_EQ(working.card.status, AgentActivity::finishedFlare);
    EXPECT_TRUE(working.card.flareSuppressed) << "no just-finished flourish for an interrupt";
    EXPECT_TRUE(working.card.interrupted);
    // The next prompt starts a turn as usual.
    working.advance(5);
    working.hook("BeforeAgent", {{"prompt", "Again"}});
    EXPECT_EQ(working.card.status, AgentActivity::working);
    EXPECT_FALSE(working.card.turnEndStamped);

    // A record from before the turn began (a rescan of a rewritten log finds the earlier turns'
    // records again) leaves the running turn alone, as does one with no turn begun at all.
    StatusEngineFixture earlier;
    earlier.hook("userPromptSubmitted", {{"prompt", "Third prompt"}});
    // The turn began at the current time, so a record dated ten seconds earlier belongs to a
    // previous one.
    earlier.apply(StatusInput::agentTurnInterrupted(earlier.later(-10)));
    EXPECT_EQ(earlier.card.status, AgentActivity::working);
    StatusEngineFixture unbegun;
    // The status is set by hand and no prompt hook has run, so there is no start time to compare
    // the record with, and it is ignored even though the card is working.
    unbegun.card.status = AgentActivity::working;
    unbegun.apply(StatusInput::agentTurnInterrupted(unbegun.now));
    EXPECT_EQ(unbegun.card.status, AgentActivity::working);

    // A turn that already ended cleanly keeps its flare.
    StatusEngineFixture ended;
    ended.hook("BeforeAgent");
    ended.hook("Stop");
    ASSERT_EQ(ended.card.status, AgentActivity::finishedFlare);
    // The Stop hook has already stamped this turn as not interrupted, so a record dated a second
    // later comes too late. A flare without a stamp would have been suppressed, as in the
    // transcript test above.
    ended.apply(StatusInput::agentTurnInterrupted(ended.later(1)));
    EXPECT_FALSE(ended.card.flareSuppressed);
    EXPECT_FALSE(ended.card.interrupted);
}

TEST(Turns, anAgentsInterruptWhileItAsksWaitsForTheHeldAsksButDropsTheOnesItOnlyAnnounced) {
    // An ask the app holds ends the turn once it is let go.
    StatusEngineFixture held;
    held.hook("BeforeAgent");
    held.apply(StatusInput::promptOpened(prompt("toolu_1", PromptKind::permission, PromptOrigin::socket)));
    // The ask came over a socket, so it is still held when the record arrives. The record only
    // notes its id, and the turn ends when that ask is resolved.
    held.apply(StatusInput::agentTurnInterrupted(held.later(1)));
    EXPECT_EQ(held.card.status, AgentActivity::needsInput);
    EXPECT_EQ(held.card.pendingInterruptAskIds, (std::set<std::string>{"toolu_1"}));
    held.apply(StatusInput::promptResolved("toolu_1"));
    EXPECT_EQ(held.card.status, AgentActivity::finishedFlare);
    EXPECT_TRUE(held.card.flareSuppressed);

    // An ask the agent put to the user in its own terminal, and only told of, went with the turn.
    StatusEngineFixture announced;
    announced.hook("userPromptSubmitted");
    announced.hook("notification", {{"notification_type", "permission_prompt"}});
    ASSERT_EQ(announced.card.status, AgentActivity::needsInput);
    // The ask came from a notification, so an agent's own interrupt record drops it and ends the
    // turn at once. A transcript interrupt would have waited for it instead.
    announced.apply(StatusInput::agentTurnInterrupted(announced.later(1)));
    EXPECT_EQ(announced.card.status, AgentActivity::finishedFlare);
    EXPECT_TRUE(announced.card.openPrompts.empty());
    EXPECT_TRUE(announced.card.flareSuppressed);

    // Too early a record takes nothing off the card.
    StatusEngineFixture stale;
    stale.hook("userPromptSubmitted");
    stale.hook("notification", {{"notification_type", "permission_prompt"}});
    // The record is dated one second before the turn began. Its time must be checked before any
    // ask is dropped, or an old record would remove an ask that belongs to the current turn.
    stale.apply(StatusInput::agentTurnInterrupted(stale.later(-1)));
    EXPECT_EQ(stale.card.status, AgentActivity::needsInput);
    EXPECT_EQ(stale.card.openPrompts.size(), 1u);
}

TEST(Turns, observationEndedRestsARunningCardAndAnUnobservedEndStillFlaresIt) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::working;
    f.card.sideState = StatusSideState::sniffPending;
    // Losing observation does not show that the turn ended, so the card rests as idle without a
    // flare. unobservedRestPending remembers that it was running, and that lets the later
    // unobserved end flare it and stamp the turn.
    f.apply(StatusInput::observationEnded());
    EXPECT_EQ(f.card.status, AgentActivity::idle);
    EXPECT_TRUE(f.card.unobservedRestPending);
    EXPECT_EQ(f.card.sideState, StatusSideState::none);

    f.apply(StatusInput::unobservedTurnEnded());
    EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
    EXPECT_FALSE(f.card.unobservedRestPending);
    EXPECT_TRUE(f.card.turnEndStamped);

    // An idle card that never rested unobserved does not flare on such an end.
    StatusEngineFixture g;
    // The card is idle here as well, but unobservedRestPending was never set, and that flag is
    // what separates this card from the one above.
    g.apply(StatusInput::unobservedTurnEnded());
    EXPECT_EQ(g.card.status, AgentActivity::idle);

    StatusEngineFixture failed;
    failed.card.status = AgentActivity::working;
    failed.card.failure = failureAt(failed.now);
    // A failure the user has not seen outranks the rest, so the card asks instead of going idle.
    // It did not rest, so no later flare is left pending.
    failed.apply(StatusInput::observationEnded());
    EXPECT_EQ(failed.card.status, AgentActivity::needsInput);
    EXPECT_FALSE(failed.card.unobservedRestPending);

    StatusEngineFixture busy;
    busy.card.status = AgentActivity::workingBackground;
    busy.card.backgroundTasks.emplace_back("toolu_bg", "server", busy.now, false, false, false);
    // A background task that is still running keeps the card busy after observation ends, so it
    // does not rest and nothing is left pending.
    busy.apply(StatusInput::observationEnded());
    EXPECT_EQ(busy.card.status, AgentActivity::workingBackground);
    EXPECT_FALSE(busy.card.unobservedRestPending);
}

TEST(Turns, applyTurnStartBringsBackAnArchivedRestingCardButKeepsAsksAndFailures) {
    StatusEngineFixture f;
    f.card.archived = true;
    f.card.archivedAt = f.now;
    f.card.manualRestPhase = SessionRestPhase::pending;
    f.card.witnessOnlyRunning = true;
    f.card.claudeAgentListOnly = true;
    f.card.reminderDueAt = f.now;
    f.card.reminderFiredAt = f.now;
    // Moves the clock away from the archive time, so lastRealInteractionAt can equal the current
    // time only if the turn start wrote it.
    f.advance(10);
    // The second argument says whether a person started the turn. When true it sets
    // turnStartedByHuman and the time of the last real interaction; the working card below passes
    // false and gets neither.
    f.engine.applyTurnStart(f.card, true);
    EXPECT_EQ(f.card.status, AgentActivity::working);
    EXPECT_FALSE(f.card.archived);
    EXPECT_FALSE(f.card.archivedAt);
    EXPECT_FALSE(f.card.manualRestPhase);
    EXPECT_FALSE(f.card.witnessOnlyRunning);
    EXPECT_FALSE(f.card.claudeAgentListOnly);
    EXPECT_EQ(f.card.lastRealInteractionAt, f.now);
    EXPECT_TRUE(f.card.turnStartedByHuman);
    EXPECT_TRUE(f.card.reminderFiredAt);  // unlike a hooked prompt

    StatusEngineFixture working;
    working.card.status = AgentActivity::working;
    // This card is already working, not resting, so the turn start has nothing to bring back and
    // leaves it archived.
    working.card.archived = true;
    working.card.archivedAt = working.now;
    working.engine.applyTurnStart(working.card, false);
    EXPECT_TRUE(working.card.archived);
    EXPECT_FALSE(working.card.turnStartedByHuman);
    EXPECT_FALSE(working.card.lastRealInteractionAt);

    StatusEngineFixture asking;
    asking.card.status = AgentActivity::needsInput;
    asking.card.openPrompts = {prompt("w", PromptKind::permission, PromptOrigin::witness)};
    asking.card.failure = failureAt(asking.now);
    // A direct turn start keeps even a witness ask and the failure. The prompt hook in the next
    // test drops both, so the two ways of starting a turn cannot be swapped.
    asking.engine.applyTurnStart(asking.card, true);
    EXPECT_EQ(asking.card.status, AgentActivity::needsInput);
    EXPECT_EQ(asking.card.openPrompts.size(), 1u);
    EXPECT_TRUE(asking.card.failure);
}

TEST(Turns, theUsersPromptDropsInferredAsksAndFailuresButKeepsRealAsks) {
    struct Case {
        const char* name;
        std::vector<OpenPrompt> prompts;
        std::vector<std::string> kept;
        AgentActivity expected;
    };
    // Witness, notification and elicitation asks are dropped, while socket and child-task asks are
    // kept. In the second row three asks go in and two remain, so the card is still asking after
    // the prompt.
    const std::vector<Case> cases = {
        {"inferred only",
         {prompt("witness:s1", PromptKind::permission, PromptOrigin::witness),
          prompt("notification:s1", PromptKind::permission, PromptOrigin::notification),
          prompt("elicitation:s1", PromptKind::question, PromptOrigin::elicitation)},
         {},
         AgentActivity::working},
        {"with socket and child asks",
         {prompt("witness:s1", PromptKind::permission, PromptOrigin::witness),
          prompt("toolu_1", PromptKind::permission, PromptOrigin::socket),
          prompt("child-task:c", PromptKind::question, PromptOrigin::childTask)},
         {"toolu_1", "child-task:c"},
         AgentActivity::needsInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::needsInput;
        f.card.openPrompts = c.prompts;
        f.card.failure = failureAt(f.now);
        f.card.reminderDueAt = f.now;
        f.card.reminderFiredAt = f.now;
        f.card.isTombstone = true;
        f.hook("UserPromptSubmit", {{"prompt", "carry on"}});
        std::vector<std::string> kept;
        for (const OpenPrompt& open : f.card.openPrompts) kept.push_back(open.id);
        // Comparing the ids as a list also checks that the kept asks stay in their original order.
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(f.card.status, c.expected);
        // The failure, the tombstone mark and the due reminder are cleared in both rows, even when
        // a real ask still keeps the card asking.
        EXPECT_FALSE(f.card.failure);
        EXPECT_FALSE(f.card.isTombstone);
        EXPECT_FALSE(f.card.reminderDueAt);
    }
}
