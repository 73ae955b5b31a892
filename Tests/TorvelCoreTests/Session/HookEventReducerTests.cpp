/*
 * Feeds hook events one by one into the session reducer and checks two results of each: the card
 * it leaves in `sessions`, and the ordered effect lines that `reduce` returns. The two are
 * separate, since an effect such as "removeSession s1" is only reported, not carried out on the
 * map. Tests either let earlier events build up a card or mint one and set its fields by hand,
 * then send the event under test. Events without a session id of their own go to card "s1". Loops
 * over independent cases drop or replace the card first, because state left by one case would
 * change the next.
 */
#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include "TorvelCore/Session/ChatMessage.h"

using namespace torvel;
using namespace torvel::testing;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class HookEventReducer : public ReducerTest {};

// Reduces the card's messages to (isUser, text) pairs, so that order, speaker and wording are
// compared in one go, as in {{true, "go"}, {false, "Done."}}. Anything else a message holds is
// left out of the comparison.
std::vector<std::pair<bool, std::string>> messages(const SessionSnapshot& card) {
    std::vector<std::pair<bool, std::string>> lines;
    for (const ChatMessage& message : card.recentMessages) lines.emplace_back(message.isUser, message.text);
    return lines;
}

} // namespace

TEST_F(HookEventReducer, createsTheCardFirstAndFilesEventsWithoutSessionUnderDefault) {
    // Even an ending event makes the card first. The removal is only an effect line, so the card
    // can still be looked up right after it.
    EXPECT_EQ(reduce("SessionEnd", {{"session_id", "fresh"}}), (Lines{"removeSession fresh"}));
    ASSERT_TRUE(sessions.contains("fresh"));
    EXPECT_EQ(card("fresh").startTime, now);

    // A null id is not text, so the event counts as having no session and goes to the card
    // "default" instead of "s1".
    EXPECT_EQ(reduce("PreToolUse", {{"session_id", nullptr}, {"tool_name", "Read"}}),
              (Lines{"playSound PreToolUse", "setActiveSession default"}));
    EXPECT_EQ(card("default").currentTool, "Read");
}

// The whole list is compared, so a missing line, an extra line and a changed order all fail.
TEST_F(HookEventReducer, appendsTheHookEffectsAfterTheEnginesInTheirFixedOrder) {
    struct Case {
        std::string event;
        JSON fields;
        Lines effects;
    };
    // Read together, the rows fix the order: enqueueCompletion, tryMonitorSession, playSound,
    // setActiveSession. Stop leaves the card at rest and so has no setActiveSession, and
    // SessionEnd gives its removal and nothing else, not even a sound.
    const std::vector<Case> cases = {
        {"UserPromptSubmit", {{"prompt", "fix it"}},
         {"tryMonitorSession s1", "playSound UserPromptSubmit", "setActiveSession s1"}},
        {"PreToolUse", {{"tool_name", "Bash"}}, {"tryMonitorSession s1", "playSound PreToolUse", "setActiveSession s1"}},
        {"Stop", {{"last_assistant_message", "ok"}}, {"enqueueCompletion s1", "tryMonitorSession s1", "playSound Stop"}},
        // A name no rule knows still sounds; the card stays at rest, so it does not become active.
        {"MysteryEvent", JSON::object(), {"tryMonitorSession s1", "playSound MysteryEvent"}},
        {"SessionEnd", JSON::object(), {"removeSession s1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Without this, a status left by the case before could add or drop the setActiveSession
        // line.
        sessions.clear();
        JSON fields = c.fields;
        // The working folder matters for the expected lines: with it most of these events ask for
        // tryMonitorSession, while tests that send no folder, such as the one for task rounds,
        // expect no such line.
        fields["cwd"] = "/work/app";
        EXPECT_EQ(reduce(c.event, fields), c.effects);
    }
}

TEST_F(HookEventReducer, anEndedClineTaskTakesOnlyAPromptOrANewSession) {
    SessionSnapshot& cline = mint();
    cline.source = "cline";
    // This flag closes the card to tool events. The status is set as well, so that the test can
    // see it stay as it was.
    cline.taskRoundEnded = true;
    cline.status = AgentActivity::finishedFlare;

    // An empty list means that the refused event neither sounds nor makes the card active.
    EXPECT_TRUE(reduce("PreToolUse", {{"tool_name", "Bash"}, {"model", "opus"}}).empty());
    EXPECT_EQ(card().model, "opus");  // metadata still recorded
    EXPECT_EQ(card().status, AgentActivity::finishedFlare);
    EXPECT_EQ(card().currentTool, std::nullopt);

    // The prompt opens the next round: it clears the flag, so later events of the task are taken
    // again.
    EXPECT_FALSE(reduce("UserPromptSubmit", {{"prompt", "again"}}).empty());
    EXPECT_FALSE(card().taskRoundEnded);
    EXPECT_EQ(card().status, AgentActivity::working);
}

TEST_F(HookEventReducer, recordsFinishedToolCallsUnderTheToolThatStarted) {
    reduce("PreToolUse", {{"tool_name", "Read"}, {"tool_input", {{"file_path", "/work/app/a.txt"}}}});
    // Copied before the finishing event, because the history entry must repeat what the card said
    // when the tool started.
    const std::optional<std::string> description = card().toolDescription;
    advance(2);
    // The name differs on purpose. The entry is built from the card's currentTool, so
    // "SomethingElse" must not show up in the history.
    reduce("PostToolUse", {{"tool_name", "SomethingElse"}});
    ASSERT_EQ(card().toolHistory.size(), 1u);
    EXPECT_EQ(card().toolHistory[0].tool, "Read");
    EXPECT_EQ(card().toolHistory[0].description, description);
    EXPECT_TRUE(card().toolHistory[0].success);
    // The entry carries the time of the finish, two steps of the clock after the start.
    EXPECT_EQ(card().toolHistory[0].timestamp, now);
    EXPECT_EQ(card().totalToolCallCount, 1);
    EXPECT_EQ(card().currentTool, std::nullopt);

    reduce("PreToolUse", {{"tool_name", "Bash"}});
    // The failure event files its entry in the same way and differs in the success flag.
    reduce("PostToolUseFailure", {{"tool_name", "Bash"}});
    EXPECT_FALSE(card().toolHistory.back().success);

    // Without a started tool nothing is recorded.
    reduce("PostToolUse", {{"tool_name", "Bash"}});
    // Still the two entries for Read and Bash: the Bash failure had already cleared currentTool,
    // so the third finish had nothing to file and was not counted either.
    EXPECT_EQ(card().toolHistory.size(), 2u);
    EXPECT_EQ(card().totalToolCallCount, 2);
}

TEST_F(HookEventReducer, keepsTheToolHistoryWithinItsLimitWhileCountingEveryCall) {
    struct Case {
        std::int64_t limit;
        int calls;
        std::size_t kept;
        std::string oldestKept;
    };
    // With a limit of 20, the 21st call pushes out "tool0" and leaves "tool1" as the oldest, while
    // 20 calls just fit. A limit of 0 keeps no entry, yet all 3 calls are counted.
    for (const Case& c : {Case{20, 21, 20, "tool1"}, Case{20, 20, 20, "tool0"}, Case{0, 3, 0, ""}}) {
        SCOPED_TRACE(c.limit);
        sessions.clear();
        maxHistory = c.limit;
        for (int i = 0; i < c.calls; ++i) {
            reduce("PreToolUse", {{"tool_name", "tool" + std::to_string(i)}});
            // No tool name is sent here; the entry gets its name from the PreToolUse before it.
            reduce("PostToolUse");
        }
        EXPECT_EQ(card().toolHistory.size(), c.kept);
        EXPECT_EQ(card().totalToolCallCount, c.calls);
        // Calling front() on an empty vector is undefined behaviour, so the case that keeps
        // nothing must skip this check.
        if (!c.oldestKept.empty()) {
            EXPECT_EQ(card().toolHistory.front().tool, c.oldestKept);
        }
    }
}

TEST_F(HookEventReducer, toolEventsLeaveTheAskedAboutToolWhileTheCardAsks) {
    SessionSnapshot& asking = mint();
    asking.status = AgentActivity::needsInput;
    // The open permission prompt is about the Bash call below. While it is open, the card has to
    // go on showing the very command the user is asked to allow.
    asking.openPrompts.push_back(OpenPrompt{"p1", PromptKind::permission, PromptOrigin::socket, now});
    asking.currentTool = "Bash";
    asking.toolDescription = "rm -rf build";
    // Set so that the test can see the flag fall: new activity withdraws it even though the ask
    // freezes the tool and its description.
    asking.declaredDone = true;

    // The events run on one card without a reset. Left to itself, PreToolUse would put "Edit" in
    // currentTool and PostToolUse would clear it. The call count ends at 1, so just one of the
    // five is filed as a finished call.
    for (const std::string event : {"PreToolUse", "PostToolUse", "PermissionDenied", "SubagentStart", "SubagentStop"}) {
        SCOPED_TRACE(event);
        reduce(event, {{"tool_name", "Edit"}, {"agent_type", "Explore"}});
        EXPECT_EQ(card().status, AgentActivity::needsInput);
        EXPECT_EQ(card().currentTool, "Bash");
        EXPECT_EQ(card().toolDescription, "rm -rf build");
    }
    EXPECT_FALSE(card().declaredDone);
    // Recording the finished call does not wait for the ask.
    EXPECT_EQ(card().totalToolCallCount, 1);
}

// The turn Claude Code starts for a background task's report, or with another wrapper of its own,
// is worked through under the user's prompt: it neither sounds, nor counts as the user, nor
// becomes a prompt or a message of the card.
TEST_F(HookEventReducer, aMachineWokenPromptNeitherSoundsNorCountsAsTheUserNorBecomesThePrompt) {
    // The first wrapper has blanks before it and the second has an attribute inside its tag, so a
    // plain comparison with a bare opening tag at the first character would miss both.
    for (const std::string wake : {"  <task-notification><task-id>t1</task-id></task-notification>",
                                   "<cross-session-message sender=\"s2\">hi</cross-session-message>"}) {
        SCOPED_TRACE(wake);
        // Each wrapper needs a fresh card, since the message list below is compared whole.
        mint();
        // Read again in each round, because the round before moved the clock by 30.
        const TimePoint start = now;
        reduce("UserPromptSubmit", {{"prompt", "first"}});
        reduce("Stop", {{"last_assistant_message", "Started it."}});
        EXPECT_EQ(card().lastRealInteractionAt, start);
        EXPECT_TRUE(card().turnStartedByHuman);

        // Time has to pass here, or a wrongly renewed lastRealInteractionAt would still equal
        // `start`.
        advance(30);
        const Lines effects = reduce("UserPromptSubmit", {{"prompt", wake}});
        // Only the missing sound is checked, so the turn may still have other effects.
        EXPECT_EQ(std::count(effects.begin(), effects.end(), "playSound UserPromptSubmit"), 0);
        EXPECT_FALSE(card().turnStartedByHuman);
        EXPECT_EQ(card().lastRealInteractionAt, start);
        // The card does show the turn as work in progress; it just does not credit the user with
        // it.
        EXPECT_EQ(card().status, AgentActivity::working);
        EXPECT_EQ(card().lastUserPrompt, "first");
        EXPECT_EQ(messages(card()), (std::vector<std::pair<bool, std::string>>{{true, "first"}, {false, "Started it."}}));

        // The reply of such a turn is a real one: it replaces "Started it." as the last reply,
        // while the prompt stays "first".
        reduce("Stop", {{"last_assistant_message", "The agent is done."}});
        EXPECT_TRUE(card().isAtRest());
        EXPECT_EQ(card().lastUserPrompt, "first");
        EXPECT_EQ(card().lastAssistantMessage, "The agent is done.");
    }
}

TEST_F(HookEventReducer, aCodexQuestionReplyTheAppInjectedIsNotTheUsersPrompt) {
    SessionSnapshot& codex = mint();
    codex.source = "codex";
    codex.lastUserPrompt = "earlier";
    // The newline before the envelope and the blank after it are part of the test: the envelope
    // must be recognised in spite of them.
    const std::string reply =
        "\n<send_user_message_question_reply>{\"a\":1}</send_user_message_question_reply> ";
    reduce("UserPromptSubmit", {{"prompt", reply}});
    EXPECT_EQ(card().lastUserPrompt, "earlier");
    EXPECT_TRUE(card().recentMessages.empty());
    // The reply still comes from the user, so the interaction time is renewed, unlike with a
    // prompt woken by the machine.
    EXPECT_EQ(card().lastRealInteractionAt, now);

    // The same envelope on another agent's card is an ordinary prompt.
    SessionSnapshot& claude = mint("s2");
    claude.source = "claude";
    reduce("UserPromptSubmit", {{"session_id", "s2"}, {"prompt", reply}});
    // On this card the text is kept as sent, blanks and tags included.
    EXPECT_EQ(card("s2").lastUserPrompt, reply);
}

TEST_F(HookEventReducer, readsTheStopReasonExactly) {
    struct Case {
        JSON reason;
        bool interrupted;
    };
    // The comparison heeds case, so "User" does not count as an interruption, and a reason that is
    // not text, such as 7, is ignored rather than converted.
    for (const Case& c : {Case{"user", true}, Case{"interrupted", true}, Case{"User", false}, Case{"end_turn", false},
                          Case{7, false}}) {
        SCOPED_TRACE(c.reason.dump());
        sessions.clear();
        // Gives the Stop a running turn to end.
        reduce("UserPromptSubmit", {{"prompt", "go"}});
        reduce("Stop", {{"stop_reason", c.reason}});
        EXPECT_EQ(card().interrupted, c.interrupted);
    }
}

TEST_F(HookEventReducer, aStopWhileSubagentsWorkIsNotTheCardsFinish) {
    reduce("UserPromptSubmit", {{"prompt", "go"}, {"cwd", "/work/app"}});
    SessionSnapshot& parent = card();
    // Put on the card by hand, so that the Stop finds a subagent still at work.
    parent.subagents.emplace("a1", SubagentState("a1", "Explore", clock));

    const Lines effects = reduce("Stop", {{"cwd", "/work/app"}});
    // Compared with an ordinary Stop, enqueueCompletion is gone: the completion must not be
    // announced while a subagent is busy. The sound stays.
    EXPECT_EQ(effects, (Lines{"tryMonitorSession s1", "playSound Stop"}));
    // The card is given "Agent" as its tool, which shows what it is still waiting for.
    EXPECT_EQ(card().currentTool, "Agent");
    EXPECT_EQ(card().status, AgentActivity::working);
}

TEST_F(HookEventReducer, aStopWithoutReplyAnswersAnUnansweredPromptWithThePlaceholder) {
    reduce("UserPromptSubmit", {{"prompt", "go"}});
    reduce("Stop");
    // The placeholder goes into the message list alone. lastAssistantMessage stays absent, so
    // later code does not take the placeholder for a real reply.
    EXPECT_EQ(messages(card()), (std::vector<std::pair<bool, std::string>>{{true, "go"}, {false, "[回复完成]"}}));
    EXPECT_EQ(card().lastAssistantMessage, std::nullopt);

    // With an earlier reply on record nothing is made up.
    sessions.clear();
    reduce("UserPromptSubmit", {{"prompt", "one"}});
    reduce("Stop", {{"last_assistant_message", "did one"}});
    reduce("UserPromptSubmit", {{"prompt", "two"}});
    reduce("Stop");
    // The reply "did one" is still on record from the first turn, so "two" is left without an
    // answer and no placeholder is added.
    EXPECT_EQ(messages(card()),
              (std::vector<std::pair<bool, std::string>>{{true, "one"}, {false, "did one"}, {true, "two"}}));
}

// The transcript can put the turn's reply on the card before its hook comes: the hook's copy of it
// is not shown a second time, while the same words as a later turn's reply are that turn's own.
TEST_F(HookEventReducer, aTurnEndsReplyTheTranscriptAlreadyShowedIsShownOnce) {
    using Messages = std::vector<std::pair<bool, std::string>>;
    reduce("UserPromptSubmit", {{"prompt", "go"}});
    // These two lines play the part of the transcript reader, which sets both the last reply and
    // the message list before the Stop arrives.
    card().lastAssistantMessage = "Done.";
    card().recentMessages.emplace_back(false, "Done.");
    reduce("Stop", {{"last_assistant_message", "Done."}});
    EXPECT_EQ(messages(card()), (Messages{{true, "go"}, {false, "Done."}}));

    reduce("UserPromptSubmit", {{"prompt", "again"}});
    reduce("Stop", {{"last_assistant_message", "Done."}});
    // The prompt "again" stands between the two equal replies, which is what makes the second one
    // new and not a copy.
    EXPECT_EQ(messages(card()), (Messages{{true, "go"}, {false, "Done."}, {true, "again"}, {false, "Done."}}));

    // Gemini's turn end, whose chat file can be read first too.
    sessions.clear();
    reduce("BeforeAgent", {{"prompt", "go"}});
    // Here lastAssistantMessage is left unset, so the copy has to be noticed from the message
    // list.
    card().recentMessages.emplace_back(false, "Done.");
    reduce("AfterAgent", {{"prompt", "go"}, {"prompt_response", "Done."}});
    EXPECT_EQ(messages(card()), (Messages{{true, "go"}, {false, "Done."}}));
}

TEST_F(HookEventReducer, anAgentTurnEndsResponseIsTheReplyUnlessItIsTheFiller) {
    struct Case {
        JSON response;
        std::optional<std::string> reply;
        std::vector<std::pair<bool, std::string>> messages;
    };
    // A real response is stored as sent, with its newline. The filler with blanks around it, a
    // blank text and null all count as no reply: lastAssistantMessage stays absent and the list
    // gets the placeholder.
    const std::vector<Case> cases = {
        {"Done.\n", "Done.\n", {{true, "go"}, {false, "Done.\n"}}},
        {" [no response text] ", std::nullopt, {{true, "go"}, {false, "[回复完成]"}}},
        {"  ", std::nullopt, {{true, "go"}, {false, "[回复完成]"}}},
        {nullptr, std::nullopt, {{true, "go"}, {false, "[回复完成]"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response.dump());
        sessions.clear();
        reduce("BeforeAgent", {{"prompt", "go"}});
        reduce("AfterAgent", {{"prompt", "go"}, {"prompt_response", c.response}, {"stop_hook_active", false}});
        EXPECT_EQ(card().lastAssistantMessage, c.reply);
        EXPECT_EQ(messages(card()), c.messages);
    }
}

TEST_F(HookEventReducer, declaresDoneOnlyWhenTheReplysLastLineIsTheMarker) {
    struct Case {
        JSON fields;
        bool declared;
    };
    // Blank lines and spaces after the marker do not matter, so "Done\n  " still ends in it. The
    // text may come from "summary" when there is no last_assistant_message. A marker followed by
    // another line of text does not count.
    const std::vector<Case> cases = {
        {{{"last_assistant_message", "Fixed the test.\n\u2713 Done\n  "}}, true},
        {{{"summary", "All good\n\u2713 Done"}}, true},
        {{{"last_assistant_message", "\u2713 Done\nbut one more thing"}}, false},
        {JSON::object(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        sessions.clear();
        reduce("UserPromptSubmit", {{"prompt", "go"}});
        reduce("Stop", c.fields);
        EXPECT_EQ(card().declaredDone, c.declared);
    }
    reduce("PreToolUse", {{"tool_name", "Read"}});
    EXPECT_FALSE(card().declaredDone);
}

// A Stop can carry the prompt as well as the reply. It fills in a prompt the card lacks, and the
// prompt's place in the list depends on whether this turn brought a reply.
TEST_F(HookEventReducer, aStopsLastUserMessageKeepsTheConversationsOrder) {
    // The reply of this turn follows the prompt that led to it.
    reduce("Stop", {{"last_user_message", "why?"}, {"last_assistant_message", "because"}});
    EXPECT_EQ(card().lastUserPrompt, "why?");
    EXPECT_EQ(messages(card()), (std::vector<std::pair<bool, std::string>>{{true, "why?"}, {false, "because"}}));

    // With no reply this turn, the prompt is the newest line, after the older reply.
    SessionSnapshot& older = mint("s2");
    older.lastAssistantMessage = "old answer";
    older.recentMessages.emplace_back(false, "old answer");
    // An empty text counts as a prompt that was sent: it is stored and gets a line of its own,
    // after "old answer".
    reduce("Stop", {{"session_id", "s2"}, {"last_user_message", ""}});
    EXPECT_EQ(card("s2").lastUserPrompt, "");
    EXPECT_EQ(messages(card("s2")), (std::vector<std::pair<bool, std::string>>{{false, "old answer"}, {true, ""}}));

    // A prompt already on record is not replaced.
    reduce("Stop", {{"session_id", "s2"}, {"last_user_message", "other"}});
    // The stored empty text is present, not absent, so "other" cannot take its place.
    EXPECT_EQ(card("s2").lastUserPrompt, "");
}

TEST_F(HookEventReducer, taskRoundsEndOnBothTaskEventsAndMarkClineTasksEnded) {
    struct Case {
        std::string rawName;
        std::string source;
        bool interrupted;
        bool roundEnded;
        Lines effects;
    };
    // Both raw event names sound as TaskRoundComplete. A Cline card is over after either, so no
    // setActiveSession follows.
    const Lines ended = {"enqueueCompletion s1", "playSound TaskRoundComplete"};
    for (const Case& c : {Case{"TaskCancel", "cline", true, true, ended}, Case{"TaskComplete", "cline", false, true, ended},
                          // For another agent the round keeps the card working, so it stays the active one.
                          Case{"TaskComplete", "claude", false, false,
                               {"enqueueCompletion s1", "playSound TaskRoundComplete", "setActiveSession s1"}}}) {
        SCOPED_TRACE(c.rawName + " " + c.source);
        sessions.clear();
        SessionSnapshot& task = mint();
        task.source = c.source;
        task.status = AgentActivity::working;
        task.currentTool = "Bash";
        // The event's "text" becomes the last reply, and the tool set above is cleared whichever
        // agent the card belongs to.
        EXPECT_EQ(reduce(c.rawName, {{"text", "round over"}}), c.effects);
        EXPECT_EQ(card().interrupted, c.interrupted);
        EXPECT_EQ(card().taskRoundEnded, c.roundEnded);
        EXPECT_EQ(card().currentTool, std::nullopt);
        EXPECT_EQ(card().lastAssistantMessage, "round over");
    }
}

TEST_F(HookEventReducer, anAgentResponseEndsTheTurnOnlyForIDECompletionSources) {
    SessionSnapshot& claude = mint();
    claude.status = AgentActivity::working;
    claude.currentTool = "Read";
    // For this source the response is progress: its text is stored, but the tool stays, no
    // completion is queued and the card remains active.
    EXPECT_EQ(reduce("AfterAgentResponse", {{"text", "partial"}}),
              (Lines{"playSound AfterAgentResponse", "setActiveSession s1"}));
    EXPECT_EQ(card().lastAssistantMessage, "partial");
    EXPECT_EQ(card().currentTool, "Read");

    SessionSnapshot& cursor = mint("c1");
    cursor.source = "cursor";
    cursor.status = AgentActivity::working;
    cursor.currentTool = "Read";
    // The same event ends a Cursor turn. The reply comes under "message" this time, the tool is
    // cleared and the card leaves the active state.
    EXPECT_EQ(reduce("AfterAgentResponse", {{"session_id", "c1"}, {"message", "done"}}),
              (Lines{"enqueueCompletion c1", "playSound AfterAgentResponse"}));
    EXPECT_EQ(card("c1").currentTool, std::nullopt);
    EXPECT_EQ(card("c1").status, AgentActivity::finishedFlare);
}

TEST_F(HookEventReducer, aNotificationQuestionOpensOneQuestionInPlaceOfPermissions) {
    struct Case {
        JSON fields;
        std::string promptId;
    };
    // The prompt takes its id from tool_use_id. Without one the id is made from the session key,
    // giving "legacy:question:s1".
    for (const Case& c : {Case{{{"tool_use_id", "t1"}}, "t1"}, Case{JSON::object(), "legacy:question:s1"}}) {
        SCOPED_TRACE(c.promptId);
        sessions.clear();
        // Kept because q0 must come out with its old opening time, while the new question carries
        // the time after the clock has moved by 5.
        const TimePoint opened = now;
        SessionSnapshot& asking = mint();
        asking.status = AgentActivity::needsInput;
        // One prompt of each kind is open beforehand: the permission must go and the earlier
        // question must stay, ahead of the new one.
        asking.openPrompts = {OpenPrompt{"perm", PromptKind::permission, PromptOrigin::socket, now},
                              OpenPrompt{"q0", PromptKind::question, PromptOrigin::socket, now}};
        advance(5);
        JSON fields = c.fields;
        fields["question"] = "Which branch?";
        fields["message"] = "Claude needs your input";
        // Opening the prompt has no effects of its own in the list.
        EXPECT_EQ(reduce("Notification", fields), (Lines{"playSound Notification", "setActiveSession s1"}));
        EXPECT_EQ(card().openPrompts, (std::vector<OpenPrompt>{
                                          OpenPrompt{"q0", PromptKind::question, PromptOrigin::socket, opened},
                                          OpenPrompt{c.promptId, PromptKind::question, PromptOrigin::socket, now}}));
        // The description comes from "message", not from the question's own text.
        EXPECT_EQ(card().toolDescription, "Claude needs your input");
    }
}

TEST_F(HookEventReducer, aNotificationWithoutQuestionOnlyDescribesAndCompactionOnlyRelabels) {
    SessionSnapshot& working = mint();
    working.status = AgentActivity::working;
    working.currentTool = "Bash";
    // The text is found one level down, as "summary" inside "data".
    reduce("Notification", {{"data", {{"summary", "Still running tests"}}}});
    EXPECT_EQ(card().toolDescription, "Still running tests");
    EXPECT_EQ(card().currentTool, "Bash");
    EXPECT_TRUE(card().openPrompts.empty());

    // A blank message counts as none, so the description before it survives.
    reduce("Notification", {{"message", "   "}});
    EXPECT_EQ(card().toolDescription, "Still running tests");

    reduce("PreCompact");
    EXPECT_EQ(card().toolDescription, "Compacting context\u2026");
    EXPECT_EQ(card().currentTool, "Bash");
}

TEST_F(HookEventReducer, theCompactionLineLastsUntilTheCompactionIsOver) {
    struct Case {
        const char* name;
        std::string endEvent;
        JSON fields;
    };
    const std::vector<Case> cases = {
        {"Claude Code's session start after it", "SessionStart", {{"source", "compact"}}},
        {"Codex's and Claude Code's end of it", "PostCompact", {{"trigger", "auto"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions.clear();
        SessionSnapshot& working = mint();
        working.status = AgentActivity::working;
        working.currentTool = "Agent";
        // Puts the compaction line in toolDescription. The card's tool is not touched, so there is
        // nothing to restore at the end.
        reduce("PreCompact", {{"trigger", "auto"}});
        ASSERT_EQ(card().toolDescription, "Compacting context\u2026");
        reduce(c.endEvent, c.fields);
        EXPECT_EQ(card().toolDescription, std::nullopt);
        EXPECT_EQ(card().currentTool, "Agent");

        // What the card came to show meanwhile is not the compaction's to take away.
        reduce("PreCompact", {{"trigger", "auto"}});
        // This replaces the compaction line, so the end event must compare before it clears: it
        // may remove its own line but not this one.
        reduce("Notification", {{"message", "Still running tests"}});
        reduce(c.endEvent, c.fields);
        EXPECT_EQ(card().toolDescription, "Still running tests");
    }
}

TEST_F(HookEventReducer, aRemoteCardsProcessIsStoredButNeverWatchedHere) {
    // The host id turns session "s1" into the key "remote:build-box:s1". The process id belongs to
    // that host, and on this machine the same number could be some other process.
    const JSON remote = {{"_remote_host_id", "build-box"}, {"_ppid", 4242}, {"cwd", "/srv/app"}};
    // `fields` is taken by value, so each event gets its own copy with the remote members merged
    // over it.
    auto withRemote = [&](JSON fields) {
        fields.update(remote);
        return fields;
    };
    // Effects are gathered over the whole run, so that a watch started by any of the five events
    // is caught.
    Lines all;
    for (const std::string event : {"SessionStart", "UserPromptSubmit", "PreToolUse", "PostToolUse", "Stop"}) {
        const Lines effects = reduce(event, withRemote({{"tool_name", "Bash"}, {"prompt", "go"}}));
        all.insert(all.end(), effects.begin(), effects.end());
    }
    const std::string key = "remote:build-box:s1";
    ASSERT_TRUE(sessions.contains(key));
    EXPECT_EQ(card(key).cliPid, 4242);
    EXPECT_TRUE(card(key).isRemote());
    // rfind with position 0 can match only at the start of the text, so this tests for the prefix,
    // whichever session follows it.
    for (const std::string& effect : all) EXPECT_NE(effect.rfind("tryMonitorSession", 0), 0u) << effect;
    // It is enough that the stop appears somewhere in the run; which event causes it is left open.
    EXPECT_NE(std::find(all.begin(), all.end(), "stopMonitor " + key), all.end());
}
