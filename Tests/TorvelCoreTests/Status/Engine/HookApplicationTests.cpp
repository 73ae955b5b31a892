/*
 * Sends hook events to the engine and checks what each one does to the card: ending or resuming a
 * turn, resting the card, naming the turn, or pinning a failure. Each row builds its own
 * StatusEngineFixture, so there is no state shared between rows and plain TEST is enough. A row
 * writes the starting state straight into f.card, sends the hook under test and reads the card
 * again. Where the time matters, the clock is advanced before the hook, so that a stamp that was
 * renewed can be told from one that was kept.
 */
#include "TorvelCoreTests/Status/Engine/StatusEngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
using namespace torvel::testing;

namespace {

// Sets the status without sending a hook, so the hook under test is the first input the engine
// sees.
void makeWorking(SessionSnapshot& card) { card.status = AgentActivity::working; }

} // namespace

// Only the strings "interrupted" and "user" mark the end as an interruption. Nothing is trimmed or
// lowercased, so "USER" and " interrupted" count as normal ends, and so do values that are not
// strings.
TEST(HookApplication, stopEndsTheTurnAsInterruptedOnlyForTheExactReasons) {
    struct Case {
        // Kept as JSON so that rows can also send true and null.
        JSON stopReason;
        bool interrupted;
    };
    const std::vector<Case> cases = {
        {"interrupted", true}, {"user", true},           {"Interrupted", false}, {"USER", false},
        {"end_turn", false},   {" interrupted", false},  {true, false},          {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopReason.dump());
        StatusEngineFixture f;
        makeWorking(f.card);
        const auto effects = f.hook("Stop", {{"stop_reason", c.stopReason}});
        EXPECT_TRUE(effects.empty());
        // Interrupted or not, the turn is over and the card flares; the difference shows only in
        // the two flags below.
        EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
        EXPECT_EQ(f.card.flareSuppressed, c.interrupted);
        EXPECT_EQ(f.card.interrupted, c.interrupted);
        EXPECT_TRUE(f.card.turnEndStamped);
        EXPECT_TRUE(f.card.turnEndSeen);
        // Stop states the end outright, so the evidence is reported whatever the reason says.
        EXPECT_EQ(f.card.flareEvidence, FlareEvidence::reported);
    }
}

// This event ends the turn like Stop, but leaves the seen and stamped markers unset and opens a
// short suppression window instead. Its text only decides how strong the evidence for the flare
// is.
TEST(HookApplication, agentTurnEndFlaresOnItsClosingTextWithoutStampingTheEnd) {
    struct Case {
        JSON response;
        FlareEvidence evidence;
    };
    // The text is trimmed and then compared as a whole: "  [no response text] \n" equals the
    // filler and gives inferred, while the same words followed by " and more" are a real answer.
    // Blank text and values that are not strings give inferred too.
    const std::vector<Case> cases = {
        {"All tests pass.", FlareEvidence::reported},
        {"  [no response text] \n", FlareEvidence::inferred},
        {"[no response text] and more", FlareEvidence::reported},
        {"   ", FlareEvidence::inferred},
        {42, FlareEvidence::inferred},
        {nullptr, FlareEvidence::inferred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response.dump());
        const HookEvent event = hookEvent("AgentTurnEnded", {{"prompt_response", c.response}});
        // Asks the classifier directly first, so a failure shows whether the rule or its use in
        // the engine is wrong.
        EXPECT_EQ(StatusEngine::agentTurnEndEvidence(event), c.evidence);

        StatusEngineFixture f;
        makeWorking(f.card);
        f.apply(StatusInput::hook(event));
        EXPECT_EQ(f.card.status, AgentActivity::finishedFlare);
        EXPECT_EQ(f.card.flareEvidence, c.evidence);
        EXPECT_FALSE(f.card.flareSuppressed);
        EXPECT_FALSE(f.card.turnEndSeen);
        EXPECT_FALSE(f.card.turnEndStamped);
        // The window ends five seconds after the time of the event.
        EXPECT_EQ(f.card.postStopSuppressionUntil, f.later(5));
    }
    // The rows spell the filler out, so this check ties them to the constant the engine uses.
    EXPECT_EQ(StatusEngine::agentTurnEndNoTextFiller, "[no response text]");
}

// The same event name can end a turn for one agent and mean mere activity for another, so the
// card's source has to be set before the hook is sent.
TEST(HookApplication, sourceDecidesWhetherACompletionEventEndsTheTurn) {
    struct Case {
        const char* source;
        const char* eventName;
        JSON fields;
        AgentActivity expected;
        bool suppressed;
    };
    // AfterAgentResponse ends the turn for cursor but not for claude. For cline, TaskCancel
    // suppresses the flare by itself, while TaskComplete does so only with a stop reason such as
    // "user".
    const std::vector<Case> cases = {
        {"cursor", "AfterAgentResponse", JSON::object(), AgentActivity::finishedFlare, false},
        {"claude", "AfterAgentResponse", JSON::object(), AgentActivity::working, false},
        {"cline", "TaskCancel", JSON::object(), AgentActivity::finishedFlare, true},
        {"cline", "TaskComplete", JSON::object(), AgentActivity::finishedFlare, false},
        {"cline", "TaskComplete", {{"stop_reason", "user"}}, AgentActivity::finishedFlare, true},
        {"claude", "TaskCancel", JSON::object(), AgentActivity::working, false},
        {"claude", "TaskRoundComplete", JSON::object(), AgentActivity::working, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.eventName);
        StatusEngineFixture f;
        f.card.source = c.source;
        f.card.status = AgentActivity::idle;  // a non-ending event wakes the card
        // Rows that expect the end of a turn start from working instead, so in no row does the
        // card already have the expected status.
        if (c.expected == AgentActivity::finishedFlare) makeWorking(f.card);
        f.hook(c.eventName, c.fields);
        EXPECT_EQ(f.card.status, c.expected);
        EXPECT_EQ(f.card.flareSuppressed, c.suppressed);
    }
}

// Tool activity wakes an idle card, but an open ask or an unseen failure outranks it and keeps the
// card asking.
TEST(HookApplication, toolEventsWorkUnlessTheCardAsks) {
    struct Case {
        const char* eventName;
        bool openAsk;
        bool unseenFailure;
        AgentActivity expected;
    };
    // The last three rows start idle and stay idle: these events, among them a name the engine
    // does not know, are no sign that the main agent works.
    const std::vector<Case> cases = {
        {"PreToolUse", false, false, AgentActivity::working},
        {"PreToolUse", true, false, AgentActivity::needsInput},
        {"PreToolUse", false, true, AgentActivity::needsInput},
        {"PostToolUse", true, false, AgentActivity::needsInput},
        {"PostToolUse", false, false, AgentActivity::working},
        {"PostToolUseFailure", false, false, AgentActivity::working},
        {"PermissionDenied", false, false, AgentActivity::working},
        {"SubagentStart", false, false, AgentActivity::working},
        {"PreCompact", false, false, AgentActivity::working},
        {"PermissionRequest", false, false, AgentActivity::idle},
        {"SubagentStop", false, false, AgentActivity::idle},
        {"SomethingNew", false, false, AgentActivity::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eventName) + (c.openAsk ? " asking" : "") + (c.unseenFailure ? " failed" : ""));
        StatusEngineFixture f;
        // The starting status has to agree with the ask or failure added below, as it would on a
        // real card.
        f.card.status = c.openAsk || c.unseenFailure ? AgentActivity::needsInput : AgentActivity::idle;
        if (c.openAsk) f.card.openPrompts = {prompt("toolu_1", PromptKind::permission, PromptOrigin::socket)};
        if (c.unseenFailure) f.card.failure = failureAt(f.now);
        // The tool id differs from the ask's toolu_1. The tool therefore does not answer that ask,
        // which must still be open afterwards.
        f.hook(c.eventName, {{"tool_name", "Read"}, {"tool_use_id", "toolu_2"}});
        EXPECT_EQ(f.card.status, c.expected);
        EXPECT_EQ(f.card.openPrompts.size(), c.openAsk ? 1u : 0u);
    }
}

// A tool call proves that a new turn is running, so whatever described the end or the rest of the
// last one has to go. A marker left behind would make the running turn look finished.
TEST(HookApplication, preToolUseClearsTheEndMarkersOfTheLastTurn) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::finishedFlare;
    f.card.turnEndSeen = true;
    f.card.turnEndStamped = true;
    f.card.needsYouDismissLatch = true;
    f.card.unobservedRestPending = true;
    f.card.sideState = StatusSideState::sniffPending;
    f.card.serverWait = ServerWait::make("server_error", "Overloaded", f.now, ServerWait::Source::transcript);
    f.card.doneActivityFrontier = DoneActivityFrontier(1, {});
    // An empty map still counts as a value in the optional. The hook has to reset the optional
    // itself, while the frontier around it stays.
    f.card.doneActivityFrontier->verifiedCompletion = std::map<std::string, DoneWorkBoundary>{};
    // If make had returned nothing, the later check that the wait is gone would pass without
    // proving anything.
    ASSERT_TRUE(f.card.serverWait);

    f.hook("PreToolUse", {{"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}}}});
    EXPECT_EQ(f.card.status, AgentActivity::working);
    EXPECT_FALSE(f.card.turnEndSeen);
    EXPECT_FALSE(f.card.turnEndStamped);
    EXPECT_FALSE(f.card.needsYouDismissLatch);
    EXPECT_FALSE(f.card.unobservedRestPending);
    EXPECT_EQ(f.card.sideState, StatusSideState::none);
    EXPECT_FALSE(f.card.serverWait);
    EXPECT_FALSE(f.card.doneActivityFrontier->verifiedCompletion);
}

// A SessionStart without a source is a fresh start: the card goes to idle, and the failure,
// tombstone mark, turn id and start, and recorded subagent deaths of the earlier run are dropped.
TEST(HookApplication, sessionStartRestsTheCardAndClearsItsFailures) {
    StatusEngineFixture f;
    f.card.status = AgentActivity::needsInput;
    f.card.failure = failureAt(f.now);
    // A default record is enough, since only its presence is checked.
    f.card.lastTailError = TailErrorRecord{};
    f.card.isTombstone = true;
    f.card.turnEndStamped = true;
    f.card.claudeTurnPromptId = "p-old";
    f.card.claudeTurnStartedAt = f.now;
    f.card.recordedSubagentDeaths = {"silent"};
    f.card.reapedSubagentDeaths.insert_or_assign(
        "a", ReapedSubagentDeath{"Explore", "silent", true, std::nullopt, false, false});

    EXPECT_TRUE(f.hook("SessionStart").empty());
    EXPECT_EQ(f.card.status, AgentActivity::idle);
    EXPECT_FALSE(f.card.failure);
    EXPECT_FALSE(f.card.lastTailError);
    EXPECT_FALSE(f.card.isTombstone);
    EXPECT_FALSE(f.card.turnEndStamped);
    EXPECT_FALSE(f.card.claudeTurnPromptId);
    EXPECT_FALSE(f.card.claudeTurnStartedAt);
    EXPECT_TRUE(f.card.recordedSubagentDeaths.empty());
    EXPECT_TRUE(f.card.reapedSubagentDeaths.empty());
    // The card went to rest without flaring, so there is no evidence to keep.
    EXPECT_EQ(f.card.flareEvidence, std::nullopt);
}

// Compaction also sends a SessionStart, but in the middle of a session. Treating it as a new start
// would rest a working card and wipe a failure the user has not seen.
TEST(HookApplication, aCompactionsSessionStartLeavesTheTurnOrTheRestAsItWas) {
    struct State {
        const char* name;
        AgentActivity status;
        bool turnEnded;
        bool failed;
    };
    const std::vector<State> states = {
        {"mid-turn", AgentActivity::working, false, false},
        {"just finished", AgentActivity::finishedFlare, true, false},
        {"resting", AgentActivity::idle, true, false},
        {"asking after a failure", AgentActivity::needsInput, false, true},
    };
    struct Source {
        JSON source;
        bool continues;
    };
    // Only "compact" continues the session. The null row stands for an event without a source,
    // which is handled like a fresh start.
    const std::vector<Source> sources = {
        {"compact", true}, {"startup", false}, {"resume", false}, {"clear", false}, {nullptr, false}};
    // Each state meets each source: 4 * 5 = 20 combinations, with a new fixture for each.
    for (const State& state : states) {
        for (const Source& source : sources) {
            SCOPED_TRACE(std::string(state.name) + " " + source.source.dump());
            StatusEngineFixture f;
            f.card.status = state.status;
            f.card.turnEndSeen = state.turnEnded;
            f.card.turnEndStamped = state.turnEnded;
            f.card.claudeTurnPromptId = "p-1";
            f.card.claudeTurnStartedAt = f.now;
            if (state.failed) f.card.failure = failureAt(f.now);
            // Thirty seconds pass after the turn start was stored. A start or bucket time that was
            // renewed by mistake would then differ from engineEpoch.
            f.advance(30);
            JSON fields = JSON::object();
            // The null case leaves the field out altogether instead of sending a null.
            if (!source.source.is_null()) fields["source"] = source.source;
            EXPECT_TRUE(f.hook("SessionStart", fields).empty());
            if (source.continues) {
                EXPECT_EQ(f.card.status, state.status);
                EXPECT_EQ(f.card.enteredBucketAt, engineEpoch);
                EXPECT_EQ(f.card.turnEndSeen, state.turnEnded);
                EXPECT_EQ(f.card.turnEndStamped, state.turnEnded);
                EXPECT_EQ(f.card.claudeTurnPromptId, "p-1");
                EXPECT_EQ(f.card.claudeTurnStartedAt, engineEpoch);
                EXPECT_EQ(f.card.failure.has_value(), state.failed);
            } else {
                EXPECT_EQ(f.card.status, AgentActivity::idle);
                EXPECT_FALSE(f.card.turnEndStamped);
                EXPECT_FALSE(f.card.claudeTurnPromptId);
                EXPECT_FALSE(f.card.failure);
            }
        }
    }
}

// A manual compaction between turns is no sign of work, so a card at rest or flaring stays as it
// is.
TEST(HookApplication, aCompactionTheUserAsksForBetweenTurnsWakesNoCard) {
    struct Case {
        AgentActivity status;
        JSON trigger;
        AgentActivity expected;
    };
    // The trigger has to be exactly "manual". With a capital M, with "auto" or without a trigger,
    // the event counts as the agent's own and wakes the card.
    const std::vector<Case> cases = {
        {AgentActivity::finishedFlare, "manual", AgentActivity::finishedFlare},
        {AgentActivity::idle, "manual", AgentActivity::idle},
        {AgentActivity::working, "manual", AgentActivity::working},
        // The agent compacts on its own only while it works: a card at rest missed its turn.
        {AgentActivity::idle, "auto", AgentActivity::working},
        {AgentActivity::idle, nullptr, AgentActivity::working},
        {AgentActivity::finishedFlare, "Manual", AgentActivity::working},
    };
    for (const Case& c : cases) {
        // The status goes into the trace as its enum number.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.status)) + " " + c.trigger.dump());
        StatusEngineFixture f;
        f.card.status = c.status;
        JSON fields = JSON::object();
        if (!c.trigger.is_null()) fields["trigger"] = c.trigger;
        EXPECT_TRUE(f.hook("PreCompact", fields).empty());
        EXPECT_EQ(f.card.status, c.expected);
    }
}

// The engine does not remove the session itself. It returns an effect that names the session, and
// the caller has to act on it; the card stays untouched until then.
TEST(HookApplication, sessionEndAsksForTheRemovalOfItsSessionAndChangesNothing) {
    StatusEngineFixture f;
    makeWorking(f.card);
    f.card.currentTool = "Bash";
    EXPECT_EQ(f.hook("SessionEnd"), (StatusEngine::Effects{SideEffect::removeSession("s1")}));
    EXPECT_EQ(f.card.status, AgentActivity::working);
    EXPECT_EQ(f.card.currentTool, "Bash");
    EXPECT_EQ(f.card.enteredBucketAt, engineEpoch);

    // The null replaces the fixture's usual id s1, and an event without a session id falls back to
    // "default".
    EXPECT_EQ(f.hook("SessionEnd", {{"session_id", nullptr}}),
              (StatusEngine::Effects{SideEffect::removeSession("default")}));
}

// A prompt of the main agent starts a new turn, so both id and start time are renewed. One that
// carries a subagent's id leaves the parent's turn alone.
TEST(HookApplication, userPromptSubmitNamesTheTurnOnlyForTheMainAgent) {
    struct Case {
        const char* name;
        JSON fields;
        std::optional<std::string> promptId;
        bool stampsStart;
    };
    // The id is trimmed, so " p-2\n" becomes p-2. A blank or missing id clears the old p-1 instead
    // of keeping it, because that name belongs to the previous turn.
    const std::vector<Case> cases = {
        {"main agent", {{"prompt_id", " p-2\n"}}, "p-2", true},
        {"blank id", {{"prompt_id", "   "}}, std::nullopt, true},
        {"no id", JSON::object(), std::nullopt, true},
        {"subagent", {{"prompt_id", "p-2"}, {"agent_id", "a1"}}, "p-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.claudeTurnPromptId = "p-1";
        f.card.claudeTurnStartedAt = engineEpoch;
        // Moves `now` away from engineEpoch; otherwise a renewed start and a kept one would be
        // equal.
        f.advance(30);
        f.hook("UserPromptSubmit", c.fields);
        EXPECT_EQ(f.card.claudeTurnPromptId, c.promptId);
        EXPECT_EQ(f.card.claudeTurnStartedAt, c.stampsStart ? f.now : engineEpoch);
        // The status goes to working even for the subagent's prompt; only the naming of the turn
        // is reserved for the main agent.
        EXPECT_EQ(f.card.status, AgentActivity::working);
    }
}

// If the turn has no name yet, the first usable prompt_id on a later hook names it. From then on
// the name is fixed until the turn itself changes.
TEST(HookApplication, anyMainAgentHookNamesAnUnnamedTurnButNeverRenamesIt) {
    StatusEngineFixture f;
    // Neither a subagent's id nor a blank one counts as usable, so the turn stays unnamed through
    // both of these calls.
    f.hook("PreToolUse", {{"prompt_id", "p-1"}, {"agent_id", "a1"}});
    EXPECT_FALSE(f.card.claudeTurnPromptId);
    f.hook("PreToolUse", {{"prompt_id", "  "}});
    EXPECT_FALSE(f.card.claudeTurnPromptId);
    f.hook("PreToolUse", {{"prompt_id", " p-1 "}});
    EXPECT_EQ(f.card.claudeTurnPromptId, "p-1");
    // A different id within a named turn is ignored.
    f.hook("PostToolUse", {{"prompt_id", "p-2"}});
    EXPECT_EQ(f.card.claudeTurnPromptId, "p-1");
}

// A finished background task reaches the agent as a UserPromptSubmit too. It must not count as the
// user's answer, or it would clear a failure nobody has seen and bring back a card the user had
// put away.
TEST(HookApplication, aBackgroundTaskWakeDoesNotCountAsTheUsersPrompt) {
    // Both rows send the same hook, so the form of the prompt text is what tells a wake from
    // something typed.
    const std::string envelope =
        "<task-notification>\n<task-id>b1</task-id>\n<status>completed</status>\n"
        "<summary>done</summary>\n</task-notification>";
    struct Case {
        const char* name;
        std::string prompt;
        bool human;
    };
    const std::vector<Case> cases = {{"wake", envelope, false}, {"typed", "fix the test", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        f.card.status = AgentActivity::needsInput;
        f.card.failure = failureAt(f.now);
        f.card.archived = true;
        f.card.archivedAt = f.now;
        f.card.manualRestPhase = SessionRestPhase::dormant;
        f.hook("UserPromptSubmit", {{"prompt", c.prompt}});
        // A typed prompt clears failure, archive mark and manual rest together; a wake leaves all
        // three.
        EXPECT_EQ(f.card.failure.has_value(), !c.human);
        EXPECT_EQ(f.card.archived, !c.human);
        EXPECT_EQ(f.card.manualRestPhase.has_value(), !c.human);
        EXPECT_EQ(f.card.status, c.human ? AgentActivity::working : AgentActivity::needsInput);
    }
}

// A subagent's failure is neither pinned on the parent nor taken as the end of the parent's turn,
// so the parent keeps working.
TEST(HookApplication, stopFailureOfASubagentLeavesTheParentsStatusAlone) {
    struct Case {
        const char* name;
        JSON agentId;
        bool pinsOnParent;
    };
    // " \n" is trimmed to nothing and counts as no agent id, just like null, so the failure
    // belongs to the main agent.
    const std::vector<Case> cases = {
        {"subagent", "a1", false},
        {"blank agent id is the main agent", " \n", true},
        {"main agent", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusEngineFixture f;
        makeWorking(f.card);
        // Registered under the id used in the first row, so that the event refers to a subagent
        // the card knows.
        f.card.subagents.insert_or_assign("a1", SubagentState("a1", "Explore", f.clock));
        f.hook("StopFailure", {{"agent_id", c.agentId}, {"error", "invalid_request"}, {"last_assistant_message", "Bad"}});
        EXPECT_EQ(f.card.failure.has_value(), c.pinsOnParent);
        EXPECT_EQ(f.card.status, c.pinsOnParent ? AgentActivity::needsInput : AgentActivity::working);
        EXPECT_EQ(f.card.turnEndSeen, c.pinsOnParent);
    }
}

// The three records exclude each other: one StopFailure fills exactly one of them. Only a pinned
// failure makes the card ask; a stall or a wait lets it rest.
TEST(HookApplication, stopFailureOfTheMainAgentPrefersAStallThenAWaitThenAFailure) {
    struct Case {
        const char* error;
        bool stall;
        bool wait;
        bool failure;
    };
    const std::vector<Case> cases = {
        {"rate_limit", true, false, false},
        {"server_error", false, true, false},
        {"billing_error", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        StatusEngineFixture f;
        makeWorking(f.card);
        f.hook("StopFailure", {{"error", c.error}, {"last_assistant_message", "Try again later."}});
        EXPECT_EQ(f.card.limitStall.has_value(), c.stall);
        EXPECT_EQ(f.card.serverWait.has_value(), c.wait);
        EXPECT_EQ(f.card.failure.has_value(), c.failure);
        // Whichever record is filled, the turn is over, so its end counts as seen.
        EXPECT_TRUE(f.card.turnEndSeen);
        EXPECT_EQ(f.card.status, c.failure ? AgentActivity::needsInput : AgentActivity::idle);
    }

    // A frontier that refuses an automatic end keeps the end from counting as seen.
    StatusEngineFixture f;
    makeWorking(f.card);
    f.card.doneActivityFrontier = DoneActivityFrontier(1, {});
    f.card.doneActivityFrontier->requiresAttributedCompletion = true;
    // Confirms that the flag set above really makes the frontier refuse; otherwise the last check
    // would not test this path.
    ASSERT_FALSE(f.card.doneActivityFrontier->permitsAutomaticEnd());
    f.hook("StopFailure", {{"error", "billing_error"}});
    EXPECT_FALSE(f.card.turnEndSeen);
}

// An elicitation opens an ask on the card and its result closes it again, which takes the card
// back to working.
TEST(HookApplication, elicitationHooksMarkTheSessionAsSendingThem) {
    StatusEngineFixture f;
    makeWorking(f.card);
    f.hook("Elicitation");
    EXPECT_TRUE(f.card.elicitationHooksSeen);
    EXPECT_EQ(f.card.status, AgentActivity::needsInput);
    ASSERT_EQ(f.card.openPrompts.size(), 1u);
    // The ask's id is the prefix "elicitation:" followed by the session id s1.
    EXPECT_EQ(f.card.openPrompts.front().id, "elicitation:s1");

    f.hook("ElicitationResult");
    EXPECT_TRUE(f.card.openPrompts.empty());
    EXPECT_EQ(f.card.status, AgentActivity::working);
}
