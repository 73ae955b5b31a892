/*
 * Checks what a failed turn does to a card. A failure ends up in one of three records: a limit
 * stall, a server wait or a pinned failure, and each has its own effect on the status. The records
 * arrive either as a StopFailure hook, which the engine has to sort, or as ready-made detected
 * inputs. After that the tests follow a pinned failure until it is acknowledged or withdrawn. Rows
 * start from freshCard, add subagents, background tasks or asks, and only then apply the input,
 * since the engine settles the status from what is on the card at that moment.
 */
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Engine/StatusEngine.h"
#include "TorvelCore/Status/Engine/StatusInput.h"
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// The result of make is dereferenced unchecked, so callers must pass a sentence that make accepts.
// The default source suits detected stalls; those from a StopFailure hook have to name
// Source::stopFailure, or the comparison fails.
LimitStall stall(const std::string& sentence, TimePoint at, LimitStall::Source source = LimitStall::Source::transcript) {
    return *LimitStall::make("rate_limit", sentence, std::nullopt, at, source);
}

// Same contract as stall(), for a wait on a server error.
ServerWait wait(const std::string& sentence, TimePoint at, ServerWait::Source source = ServerWait::Source::transcript) {
    return *ServerWait::make("server_error", sentence, at, source);
}

class Failures : public ::testing::Test, public torvel::testing::StatusEngineFixture {
protected:
    // Replaces the whole card, so it has to come first in a row: anything added earlier would be
    // lost. The status is written directly, without the engine.
    void freshCard(AgentActivity status) {
        card = SessionSnapshot(now, clock);
        card.status = status;
    }
    // No status is set: a SubagentState counts as working as it is built, which the rows that
    // expect working rely on.
    void addWorkingSubagent() { card.subagents.emplace("a1", SubagentState("a1", "Explore", clock)); }
    // `startedAgo` is in seconds and is subtracted from the current clock: 60 gives a task that
    // started one minute before `now`.
    void addBackgroundTask(double startedAgo, bool isMonitor) {
        card.backgroundTasks.emplace_back("tool-1", "npm run dev", addingSeconds(now, -startedAgo), false, false,
                                          isMonitor);
    }
};

} // namespace

// The kind of error and the sentence decide together. rate_limit with a sentence becomes a stall
// and server_error with a sentence becomes a wait; without a sentence, or with another error, a
// failure is pinned and the card asks.
TEST_F(Failures, stopFailureBecomesAStallAWaitOrAPinnedFailure) {
    struct Case {
        const char* name;
        JSON fields;
        bool subagentWorks;
        std::optional<std::string> stallSentence;
        std::optional<std::string> waitSentence;
        std::optional<FailureInfo> failure;  // occurredAt filled in below
        AgentActivity expected;
    };
    // The error matches in any letter case, and the sentence is trimmed. For a pinned failure the
    // error becomes the title with underscores as spaces, so " invalid_request " gives "invalid
    // request" and "Rate_Limit" keeps its capitals. Without an error the sentence moves up to be
    // the title. A blank error with the number 42 as message leaves nothing to show, so the fixed
    // text is used.
    const std::vector<Case> cases{
        {"rate limit with a sentence",
         {{"error", "RATE_LIMIT"}, {"last_assistant_message", "  You've hit your limit \n"}}, false,
         "You've hit your limit", std::nullopt, std::nullopt, AgentActivity::idle},
        {"rate limit without a sentence", {{"error", "Rate_Limit"}}, false, std::nullopt, std::nullopt,
         FailureInfo{"Rate Limit", std::nullopt, {}}, AgentActivity::needsInput},
        {"server error with a sentence", {{"error", "server_error"}, {"last_assistant_message", "API Error: 500"}},
         false, std::nullopt, "API Error: 500", std::nullopt, AgentActivity::idle},
        {"server error while a subagent works",
         {{"error", "SERVER_ERROR"}, {"last_assistant_message", "API Error: 500"}}, true, std::nullopt,
         "API Error: 500", std::nullopt, AgentActivity::working},
        {"server error without a sentence", {{"error", "server_error"}}, false, std::nullopt, std::nullopt,
         FailureInfo{"server error", std::nullopt, {}}, AgentActivity::needsInput},
        {"other error", {{"error", " invalid_request "}, {"last_assistant_message", "Prompt is too long"}}, false,
         std::nullopt, std::nullopt, FailureInfo{"invalid request", "Prompt is too long", {}},
         AgentActivity::needsInput},
        {"sentence only", {{"last_assistant_message", "Something broke"}}, false, std::nullopt, std::nullopt,
         FailureInfo{"Something broke", std::nullopt, {}}, AgentActivity::needsInput},
        {"nothing usable", {{"error", "   "}, {"last_assistant_message", 42}}, false, std::nullopt, std::nullopt,
         FailureInfo{"the turn ended abnormally", std::nullopt, {}}, AgentActivity::needsInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::working);
        if (c.subagentWorks) addWorkingSubagent();
        // The card was created one second earlier, so a record stamped with the card's creation
        // time instead of the event's would not match.
        advance(1);
        JSON payload = c.fields;
        payload["hook_event_name"] = "StopFailure";
        payload["session_id"] = "s1";
        // The payload is turned into text and parsed again, so the row also covers how HookEvent
        // reads odd values such as a number in place of the message.
        const std::optional<HookEvent> event = HookEvent::make(payload.dump());
        ASSERT_TRUE(event);

        // A failed turn changes the card only; no side effect is returned to the caller.
        EXPECT_TRUE(apply(StatusInput::hook(*event)).empty());

        EXPECT_EQ(card.status, c.expected);
        EXPECT_EQ(card.limitStall,
                  c.stallSentence ? std::optional<LimitStall>(stall(*c.stallSentence, now, LimitStall::Source::stopFailure))
                                  : std::nullopt);
        EXPECT_EQ(card.serverWait,
                  c.waitSentence ? std::optional<ServerWait>(wait(*c.waitSentence, now, ServerWait::Source::stopFailure))
                                 : std::nullopt);
        std::optional<FailureInfo> expectedFailure = c.failure;
        // The time is not known when the table is built, so rows leave it empty and it is filled
        // in here, only where a failure is expected.
        if (expectedFailure) expectedFailure->occurredAt = now;
        EXPECT_EQ(card.failure, expectedFailure);
        EXPECT_FALSE(card.failureAcknowledged);
    }
}

// An unseen failure is not overwritten by a later one, so the user sees the first thing that went
// wrong. Once it is acknowledged, the next failure takes its place.
TEST_F(Failures, theFirstUnseenFailureKeepsItsPlace) {
    freshCard(AgentActivity::working);
    // Archive marks, stall and side state are all set beforehand, because pinning a failure has to
    // clear each of them.
    card.archived = true;
    card.archivedAt = now;
    card.archivedByTidy = false;
    card.limitStall = stall("limit", now);
    card.sideState = StatusSideState::sniffPending;
    const FailureInfo first{"first", "retry", now};
    const FailureInfo second{"second", std::nullopt, addingSeconds(now, 5)};

    apply(StatusInput::failureDetected(first, false));
    EXPECT_EQ(card.failure, first);
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    EXPECT_FALSE(card.archived);
    EXPECT_EQ(card.archivedAt, std::nullopt);
    EXPECT_EQ(card.limitStall, std::nullopt);
    EXPECT_EQ(card.sideState, StatusSideState::none);

    // The second failure is not pinned, yet the card is brought back and asks all the same.
    apply(StatusInput::flareConsumed());
    // Archived a second time, so that the check below proves the second failure itself brings the
    // card back.
    card.archived = true;
    apply(StatusInput::failureDetected(second, false));
    EXPECT_EQ(card.failure, first);
    EXPECT_FALSE(card.archived);
    EXPECT_EQ(card.status, AgentActivity::needsInput);

    apply(StatusInput::failureAcknowledged());
    EXPECT_EQ(card.status, AgentActivity::idle);
    // The same `second` that was turned away before is pinned now. The acknowledged flag has to go
    // back to false with it, or the new failure would count as already seen.
    apply(StatusInput::failureDetected(second, false));
    EXPECT_EQ(card.failure, second);
    EXPECT_FALSE(card.failureAcknowledged);
    EXPECT_EQ(card.status, AgentActivity::needsInput);
}

// Detections may arrive out of order, so the time of the record decides and not the order of
// arrival.
TEST_F(Failures, anOlderStallOrWaitNeverReplacesANewerOne) {
    freshCard(AgentActivity::idle);
    const TimePoint later = addingSeconds(now, 10);
    apply(StatusInput::limitStallDetected(stall("newer", later), false));
    apply(StatusInput::serverWaitDetected(wait("newer", later), false));

    // Stamped ten seconds before the stored records, so both are dropped.
    apply(StatusInput::limitStallDetected(stall("older", now), false));
    apply(StatusInput::serverWaitDetected(wait("older", now), false));
    EXPECT_EQ(card.limitStall->sentence(), "newer");
    EXPECT_EQ(card.serverWait->sentence(), "newer");

    // With equal times the newcomer wins: only a strictly older record is refused.
    apply(StatusInput::limitStallDetected(stall("same time", later), false));
    apply(StatusInput::serverWaitDetected(wait("same time", later), false));
    EXPECT_EQ(card.limitStall->sentence(), "same time");
    EXPECT_EQ(card.serverWait->sentence(), "same time");
    EXPECT_EQ(card.status, AgentActivity::idle);
}

// The record is stored in each row, but the status changes only if the card was working or
// workingBackground. A stall then rests the card even if a subagent works, while a wait lets a
// subagent or young background work keep it running. An unseen failure makes a running card ask in
// both cases.
TEST_F(Failures, detectedStallOrWaitRestsOnlyARunningCard) {
    struct Case {
        const char* name;
        bool isStall;
        AgentActivity status;
        bool unseenFailure;
        bool subagentWorks;
        std::optional<bool> backgroundMonitor;  // a background task, and whether it is a monitor
        // In seconds, and read only when backgroundMonitor holds a value.
        double backgroundAge;
        AgentActivity expected;
    };
    // A task of 60 seconds counts as young, one of 3600 no longer does, and a monitor does not
    // count at any of the ages tried. In the last row a subagent works, yet the idle card stays
    // idle: a wait never wakes a card here.
    const std::vector<Case> cases{
        {"stall on a working card", true, AgentActivity::working, false, false, std::nullopt, 0, AgentActivity::idle},
        {"stall with a subagent at work", true, AgentActivity::workingBackground, false, true, std::nullopt, 0,
         AgentActivity::idle},
        {"stall with an unseen failure", true, AgentActivity::working, true, false, std::nullopt, 0,
         AgentActivity::needsInput},
        {"stall on a flaring card", true, AgentActivity::finishedFlare, false, false, std::nullopt, 0,
         AgentActivity::finishedFlare},
        {"wait on a working card", false, AgentActivity::working, false, false, std::nullopt, 0, AgentActivity::idle},
        {"wait with a subagent at work", false, AgentActivity::working, false, true, std::nullopt, 0,
         AgentActivity::working},
        {"wait with young background work", false, AgentActivity::working, false, false, false, 60,
         AgentActivity::workingBackground},
        {"wait with an hour-old background task", false, AgentActivity::working, false, false, false, 3600,
         AgentActivity::idle},
        {"wait with only a monitor", false, AgentActivity::working, false, false, true, 60, AgentActivity::idle},
        {"wait with an unseen failure", false, AgentActivity::workingBackground, true, true, std::nullopt, 0,
         AgentActivity::needsInput},
        {"wait on an asking card", false, AgentActivity::needsInput, false, false, std::nullopt, 0,
         AgentActivity::needsInput},
        {"wait on an idle card", false, AgentActivity::idle, false, true, std::nullopt, 0, AgentActivity::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(c.status);
        // Set in each row so that the last check shows the side state is cleared even where the
        // status stays the same.
        card.sideState = StatusSideState::sniffPending;
        if (c.unseenFailure) card.failure = FailureInfo{"boom", std::nullopt, now};
        if (c.subagentWorks) addWorkingSubagent();
        // The condition tests whether a value is present, not what it is: an optional holding
        // false still adds a task, one that is not a monitor.
        if (c.backgroundMonitor) addBackgroundTask(c.backgroundAge, *c.backgroundMonitor);
        if (c.isStall) {
            apply(StatusInput::limitStallDetected(stall("limit", now), false));
            EXPECT_TRUE(card.limitStall);
        } else {
            apply(StatusInput::serverWaitDetected(wait("overloaded", now), false));
            EXPECT_TRUE(card.serverWait);
        }
        EXPECT_EQ(card.status, c.expected);
        EXPECT_EQ(card.sideState, StatusSideState::none);
    }
}

// Acknowledging marks the failure as seen and keeps it on the card. The status then falls back to
// idle, or stays at needsInput while an ask is open.
TEST_F(Failures, acknowledgingRestsTheCardUnlessAnAskIsOpen) {
    for (bool askOpen : {false, true}) {
        SCOPED_TRACE(askOpen ? "ask open" : "no ask");
        freshCard(AgentActivity::working);
        if (askOpen) {
            // Opened before the failure, so the card has two reasons to ask and the
            // acknowledgement removes just one.
            apply(StatusInput::promptOpened(OpenPrompt{"sock-1", PromptKind::permission, PromptOrigin::socket, now}));
        }
        apply(StatusInput::failureDetected(FailureInfo{"boom", std::nullopt, now}, false));
        apply(StatusInput::failureAcknowledged());
        EXPECT_TRUE(card.failureAcknowledged);
        EXPECT_TRUE(card.failure);
        EXPECT_EQ(card.status, askOpen ? AgentActivity::needsInput : AgentActivity::idle);
        EXPECT_EQ(card.openPrompts.size(), askOpen ? 1u : 0u);
    }
}

// When the session simply carries on, the failure is removed rather than marked as seen. The card
// then settles by what is left: an open ask, a subagent at work, young background work, or
// nothing.
TEST_F(Failures, continuingAfterAFailureWithdrawsIt) {
    struct Case {
        const char* name;
        bool pinned;
        bool askOpen;
        bool subagentWorks;
        // Age of a background task in seconds; nullopt means no task.
        std::optional<double> backgroundAge;
        AgentActivity expected;
    };
    // Together the two ages bracket the limit: 59 * 60 = 3540 seconds is still young, 61 * 60 =
    // 3660 is not. A working subagent wins over a young task. In the last row the card keeps
    // asking although no ask is open, because without a failure the input does nothing.
    const std::vector<Case> cases{
        {"asking only for the failure", true, false, false, std::nullopt, AgentActivity::idle},
        {"with young background work", true, false, false, 59 * 60, AgentActivity::workingBackground},
        {"with old background work", true, false, false, 61 * 60, AgentActivity::idle},
        {"with a subagent at work", true, false, true, 60, AgentActivity::working},
        {"with an open ask", true, true, false, std::nullopt, AgentActivity::needsInput},
        {"without a failure", false, false, false, std::nullopt, AgentActivity::needsInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshCard(AgentActivity::needsInput);
        // Opened on the card itself and not through the engine; the matching needsInput status
        // comes from freshCard.
        if (c.askOpen) card.openPrompt(OpenPrompt{"sock-1", PromptKind::question, PromptOrigin::socket, now}, now);
        if (c.subagentWorks) addWorkingSubagent();
        if (c.backgroundAge) addBackgroundTask(*c.backgroundAge, false);
        if (c.pinned) card.failure = FailureInfo{"boom", std::nullopt, now};
        // Stall and wait are present in each row, so the final checks can tell a real withdrawal,
        // which clears them too, from an input that was ignored.
        card.limitStall = stall("limit", now);
        card.serverWait = wait("overloaded", now);

        apply(StatusInput::failureWithdrawnByContinuation());

        EXPECT_EQ(card.status, c.expected);
        EXPECT_EQ(card.failure, std::nullopt);
        EXPECT_FALSE(card.failureAcknowledged);
        // Nothing was withdrawn without a failure, so the stall and the wait stay.
        EXPECT_EQ(card.limitStall.has_value(), !c.pinned);
        EXPECT_EQ(card.serverWait.has_value(), !c.pinned);
    }
}
