/*
 * Checks how hook events that carry an agent id change the parent session's card: its subagents,
 * status, shown tool, prompts, tool history and progress ledger. Most tests prepare a parent card,
 * send events through sub() and the reducer, and then read the card and the returned side effects.
 * Two tests call handleSubagentEvent directly, to see whether it claims an event and what it does
 * when no parent card exists. An id is running, closed or reaped, and many of the tests are about
 * which events move it from one of these states to another.
 */
#include "TorvelCore/Session/SubagentEvents.h"

#include "TorvelCoreTests/Session/HookReducerFixture.h"

using namespace torvel;
using namespace torvel::testing;

namespace {

class SubagentEvents : public ReducerTest {
protected:
    // An event of subagent `agentId` of session "s1".
    Lines sub(const std::string& event, const std::string& agentId, JSON fields = JSON::object()) {
        // The fields are taken by value, so the caller's object keeps its content. Setting
        // agent_id here is what makes the event a subagent's; without it the same event would
        // belong to the session itself.
        fields["agent_id"] = agentId;
        return reduce(event, std::move(fields));
    }

    // Returns a reference to the card itself, so a test can go on to set prompts, tools or closed
    // ids before it sends an event.
    SessionSnapshot& parent(AgentActivity status) {
        SessionSnapshot& snapshot = mint();
        snapshot.status = status;
        return snapshot;
    }
};

// The one side effect expected when a subagent starts, gets a prompt or asks a question.
const Lines activeParent = {"setActiveSession s1"};

} // namespace

TEST_F(SubagentEvents, theParentShowsItsSubagentsAsItsToolUntilTheLastOneStops) {
    parent(AgentActivity::working);
    // The first start puts "Agent" in the parent's empty tool line, with the subagent's type as
    // the description.
    EXPECT_EQ(sub("SubagentStart", "a1", {{"agent_type", "Explore"}}), activeParent);
    EXPECT_EQ(card().currentTool, "Agent");
    EXPECT_EQ(card().toolDescription, "Explore");
    // The type is read from agentType as well as agent_type.
    sub("SubagentStart", "a2", {{"agentType", "Plan"}});
    EXPECT_EQ(card().toolDescription, "Explore");  // a tool is shown already, so the parent is not held again
    ASSERT_TRUE(card().subagents.contains("a2"));
    EXPECT_EQ(card().subagents.at("a2").agentType, "Plan");

    advance(3);
    // With a2 still running, the stop of a1 leaves the parent's tool line alone. It still counts
    // as activity and records a1 as closed, which is what later keeps its late events out.
    EXPECT_TRUE(sub("SubagentStop", "a1").empty());
    EXPECT_EQ(card().currentTool, "Agent");
    EXPECT_EQ(card().lastActivity, now);
    EXPECT_TRUE(card().closedSubagentIds.contains("a1"));
    // A plain Stop that carries an agent id ends that subagent, just as SubagentStop does. As a2
    // was the last one, the tool line is cleared.
    sub("Stop", "a2");
    EXPECT_EQ(card().currentTool, std::nullopt);
    EXPECT_EQ(card().toolDescription, std::nullopt);
    EXPECT_EQ(card().status, AgentActivity::working);  // a subagent's stop is not the parent's finish

    // A tool of the parent's own stays when its last subagent ends.
    sub("SubagentStart", "a3");
    // Replaces the "Agent" line set by the start, so the clearing at the end must check which tool
    // is shown and not just empty the line.
    card().currentTool = "Bash";
    sub("SessionEnd", "a3");
    EXPECT_EQ(card().currentTool, "Bash");
}

TEST_F(SubagentEvents, aClosedSubagentsLateEventsAreSwallowed) {
    SessionSnapshot& idle = parent(AgentActivity::idle);
    idle.closedSubagentIds = {"a1"};
    // The time is copied before the clock moves on; a swallowed event must not even count as
    // activity.
    const TimePoint before = idle.lastActivity;
    advance(10);
    for (const std::string event : {"PreToolUse", "PostToolUse", "AfterAgentResponse", "Notification", "UserPromptSubmit"}) {
        SCOPED_TRACE(event);
        // The same payload goes with each event, so a tool name, a prompt and a question are all
        // on offer, and none of them may reach the card.
        EXPECT_TRUE(sub(event, "a1", {{"tool_name", "Read"}, {"prompt", "more"}, {"question", "Sure?"}}).empty());
        EXPECT_TRUE(card().subagents.empty());
        EXPECT_EQ(card().status, AgentActivity::idle);
        EXPECT_EQ(card().lastActivity, before);
        EXPECT_TRUE(card().openPrompts.empty());
    }
}

TEST_F(SubagentEvents, reopensAClosedSubagentOnStartAndACursorSubagentOnANewPrompt) {
    struct Case {
        std::string name;
        std::string event;
        std::string cardSource;
        JSON fields;
        bool reopened;
    };
    // A start reopens a closed id on a claude card, while a new prompt does so only when cursor is
    // involved. Any one of three marks is enough for that: the card's source, a payload source of
    // "cursor-cli", or the _cursor_subagent flag.
    const std::vector<Case> cases = {
        {"start reopens", "SubagentStart", "claude", JSON::object(), true},
        {"claude prompt stays closed", "UserPromptSubmit", "claude", {{"prompt", "again"}}, false},
        {"cursor card prompt", "UserPromptSubmit", "cursor", {{"prompt", "again"}}, true},
        {"payload source", "UserPromptSubmit", "claude", {{"prompt", "again"}, {"source", "cursor-cli"}}, true},
        {"cursor subagent mark", "UserPromptSubmit", "claude", {{"prompt", "again"}, {"_cursor_subagent", true}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionSnapshot& closed = parent(AgentActivity::idle);
        closed.source = c.cardSource;
        closed.closedSubagentIds = {"a1"};
        // Records a death for the same id as well, so that reopening has to clear both the closed
        // mark and the death.
        closed.reapedSubagentDeaths.emplace("a1", ReapedSubagentDeath("Explore", "silent", false));
        sub(c.event, "a1", c.fields);
        EXPECT_EQ(card().subagents.contains("a1"), c.reopened);
        EXPECT_EQ(card().closedSubagentIds.contains("a1"), !c.reopened);
        EXPECT_EQ(card().status, c.reopened ? AgentActivity::working : AgentActivity::idle);
        if (c.reopened) {
            EXPECT_EQ(card().subagents.at("a1").status, AgentActivity::working);
            EXPECT_TRUE(card().reapedSubagentDeaths.empty());
        }
    }
}

TEST_F(SubagentEvents, recordsASubagentsFinishedToolCallsInTheParentsHistory) {
    parent(AgentActivity::working);
    // Never seen before: created, but with no tool started there is nothing to record.
    EXPECT_TRUE(sub("PostToolUse", "a1", {{"agent_type", "Explore"}}).empty());
    EXPECT_EQ(card().subagents.at("a1").agentType, "Explore");
    EXPECT_TRUE(card().toolHistory.empty());
    EXPECT_EQ(card().totalToolCallCount, 0);

    // Fills the history to 20 entries, old0 to old19. One more call must push out old0, so the
    // size stays 20 and old1 comes first.
    for (int i = 0; i < 20; ++i) card().toolHistory.emplace_back("old" + std::to_string(i), std::nullopt, now, true);
    card().currentTool = "Agent";
    sub("PreToolUse", "a1", {{"tool_name", "Grep"}, {"tool_input", {{"pattern", "TODO"}}}});
    EXPECT_EQ(card().subagents.at("a1").currentTool, "Grep");
    EXPECT_EQ(card().currentTool, "Agent");  // the parent's own tool line is not the subagent's
    // Copied while the tool is still running, because the finished call must be recorded with the
    // text shown at this point.
    const std::optional<std::string> grepDescription = card().subagents.at("a1").toolDescription;
    ASSERT_TRUE(grepDescription);
    advance(4);
    // The event names no tool, so "Grep" and its description must come from what the subagent was
    // last seen running. The event's own name is what marks the call as failed.
    sub("PostToolUseFailure", "a1");
    ASSERT_EQ(card().toolHistory.size(), 20u);
    EXPECT_EQ(card().toolHistory.front().tool, "old1");
    const ToolHistoryEntry& last = card().toolHistory.back();
    EXPECT_EQ(last.tool, "Grep");
    EXPECT_EQ(last.description, grepDescription);
    EXPECT_FALSE(last.success);
    EXPECT_EQ(last.agentType, "Explore");
    // The entry carries the time the call ended, 4 seconds after it started.
    EXPECT_EQ(last.timestamp, now);
    // The 20 entries put in by hand were never counted, and the earlier finish without a started
    // tool added nothing, which leaves 1.
    EXPECT_EQ(card().totalToolCallCount, 1);
    EXPECT_EQ(card().subagents.at("a1").currentTool, std::nullopt);
}

TEST_F(SubagentEvents, anAskingParentKeepsItsAskWhileSubagentsStartAndWork) {
    SessionSnapshot& asking = parent(AgentActivity::needsInput);
    // An open permission ask holds the parent: a start, a prompt and a tool of the subagent are
    // all noted under the subagent, while the parent's status, tool line and ask stay as they
    // were.
    asking.openPrompts = {OpenPrompt{"p1", PromptKind::permission, PromptOrigin::socket, now}};
    asking.currentTool = "Bash";
    EXPECT_EQ(sub("SubagentStart", "a1", {{"agent_type", "Explore"}}), activeParent);
    EXPECT_EQ(sub("UserPromptSubmit", "a1", {{"prompt", "look"}}), activeParent);
    sub("PreToolUse", "a1", {{"tool_name", "Read"}});
    EXPECT_TRUE(card().subagents.contains("a1"));
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    EXPECT_EQ(card().currentTool, "Bash");
    EXPECT_EQ(card().openPrompts.size(), 1u);
}

TEST_F(SubagentEvents, aSubagentsQuestionReplacesTheParentsPermissionAsk) {
    struct Case {
        JSON fields;
        std::string promptId;
    };
    // The new prompt takes its id from tool_use_id when there is one. Without it the id is built
    // from the kind of ask and the session, giving "legacy:question:s1".
    for (const Case& c : {Case{{{"tool_use_id", "tu-9"}}, "tu-9"}, Case{JSON::object(), "legacy:question:s1"}}) {
        SCOPED_TRACE(c.promptId);
        SessionSnapshot& asking = parent(AgentActivity::needsInput);
        asking.openPrompts = {OpenPrompt{"perm", PromptKind::permission, PromptOrigin::socket, now}};
        sub("SubagentStart", "a1");
        JSON fields = c.fields;
        fields["question"] = "Which file?";
        // The text shown on the card comes from the message inside payload, not from question,
        // which here only makes the notification an ask.
        fields["payload"] = {{"message", "Subagent asks"}};
        EXPECT_EQ(sub("Notification", "a1", fields), activeParent);
        // Comparing the whole list shows that the permission ask was replaced and not merely
        // joined by the question.
        EXPECT_EQ(card().openPrompts,
                  (std::vector<OpenPrompt>{OpenPrompt{c.promptId, PromptKind::question, PromptOrigin::socket, now}}));
        EXPECT_EQ(card().status, AgentActivity::needsInput);
        EXPECT_EQ(card().subagents.at("a1").status, AgentActivity::needsInput);
        EXPECT_EQ(card().toolDescription, "Subagent asks");
        EXPECT_EQ(card().subagents.at("a1").toolDescription, "Subagent asks");
    }
}

TEST_F(SubagentEvents, aSubagentWakesAParentThatRestsOrIsKnownOnlyFromTheAgentList) {
    SessionSnapshot& listed = parent(AgentActivity::idle);
    // A card known only from the agent list loses that mark once a hook event of one of its
    // subagents arrives.
    listed.claudeAgentListOnly = true;
    sub("SubagentStart", "a1", {{"agent_type", "Explore"}});
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_EQ(card().currentTool, "Agent");
    EXPECT_EQ(card().toolDescription, "Explore");
    EXPECT_FALSE(card().claudeAgentListOnly);

    // A note or a reply of a subagent wakes a resting parent too, without the tool line.
    for (const std::string event : {"Notification", "AfterAgentResponse"}) {
        SCOPED_TRACE(event);
        SessionSnapshot& flared = parent(AgentActivity::finishedFlare);
        // The subagent is put in place by hand because a SubagentStart would also fill the
        // parent's tool line, which has to stay empty here. It begins idle, so its own change to
        // working can be seen too.
        flared.subagents.emplace("a1", SubagentState("a1", "Explore", clock));
        flared.subagents.at("a1").status = AgentActivity::idle;
        EXPECT_TRUE(sub(event, "a1", {{"message", "progress"}}).empty());
        EXPECT_EQ(card().status, AgentActivity::working);
        EXPECT_EQ(card().subagents.at("a1").status, AgentActivity::working);
        EXPECT_EQ(card().currentTool, std::nullopt);
    }
}

TEST_F(SubagentEvents, aFoldedChildHoldsItsParentAsAChildTask) {
    parent(AgentActivity::idle);
    // The child task is filed under the id in _folded_child_session, "child-7", and not under the
    // agent id a1.
    sub("PreToolUse", "a1", {{"_folded_child", true}, {"_folded_child_session", "child-7"}, {"tool_name", "Read"}});
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_TRUE(card().childTaskRunning());
    EXPECT_EQ(card().childTaskEpisodeChildren, (std::set<std::string>{"child-7"}));

    // An ordinary subagent moves the parent without opening a child-task episode.
    parent(AgentActivity::idle);
    sub("PreToolUse", "a1", {{"tool_name", "Read"}});
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_FALSE(card().childTaskRunning());
}

TEST_F(SubagentEvents, leavesEventsItDoesNotKnowToTheParentsOwnHandling) {
    parent(AgentActivity::working);
    std::vector<SideEffect> effects;
    const HookEvent request = hookEvent("PermissionRequest", {{"agent_id", "a1"}});
    // A false return means the event was not claimed. Nothing may have been touched by then,
    // neither effects nor subagents nor the ledger, since the reducer goes on to treat it as the
    // parent's own.
    EXPECT_FALSE(handleSubagentEvent(sessions, "s1", "a1", "PermissionRequest", request, 20, engine, effects));
    EXPECT_TRUE(effects.empty());
    EXPECT_TRUE(card().subagents.empty());
    EXPECT_FALSE(card().subagentProgress.has_value());

    // Through the reducer it then counts as the parent's own event.
    EXPECT_EQ(sub("PermissionRequest", "a1"), (Lines{"playSound PermissionRequest", "setActiveSession s1"}));
}

TEST_F(SubagentEvents, aReapedSubagentThatFinishesAToolIsBroughtBack) {
    SessionSnapshot& reaped = parent(AgentActivity::working);
    reaped.reapedSubagentDeaths.emplace("a1", ReapedSubagentDeath("Explore", "silent for 20 minutes", true));
    // The event gives no agent type, so "Explore" can only come from the record of the death,
    // which is dropped as the subagent returns.
    sub("PostToolUse", "a1");
    EXPECT_FALSE(card().reapedSubagentDeaths.contains("a1"));
    ASSERT_TRUE(card().subagents.contains("a1"));
    EXPECT_EQ(card().subagents.at("a1").agentType, "Explore");
    EXPECT_EQ(card().subagents.at("a1").status, AgentActivity::working);

    // Its late stop also settles the death, and the subagent leaves as usual.
    SessionSnapshot& stopped = parent(AgentActivity::working);
    // No start is sent for a2: the stop alone must clear the death and close the id, without
    // leaving a running subagent behind.
    stopped.reapedSubagentDeaths.emplace("a2", ReapedSubagentDeath("Plan", "silent", true));
    sub("SubagentStop", "a2");
    EXPECT_FALSE(card().reapedSubagentDeaths.contains("a2"));
    EXPECT_FALSE(card().subagents.contains("a2"));
    EXPECT_TRUE(card().closedSubagentIds.contains("a2"));
}

TEST_F(SubagentEvents, tellsTheProgressLedgerOfEachChildsLife) {
    parent(AgentActivity::working);
    sub("SubagentStart", "a1", {{"agent_type", "Explore"}});
    ASSERT_TRUE(card().subagentProgress);
    // The agent id fills both of the last two parts of the key, and the work label is the same id
    // after "observed:".
    const ProgressChildKey key{"claude", "a1", "a1"};
    ASSERT_TRUE(card().subagentProgress->entry(key));
    EXPECT_EQ(card().subagentProgress->entry(key)->work, "observed:a1");
    EXPECT_EQ(card().subagentProgress->entry(key)->outcome, ProgressOutcome::running);
    EXPECT_EQ(card().subagentProgress->entry(key)->typeLabel, "Explore");

    // The two ways of ending differ in the ledger: SubagentStop records the child as completed,
    // while a plain Stop leaves its outcome unknown.
    sub("SubagentStop", "a1");
    EXPECT_EQ(card().subagentProgress->entry(key)->outcome, ProgressOutcome::completed);

    sub("SubagentStart", "a2");
    sub("Stop", "a2");
    EXPECT_EQ(card().subagentProgress->entry({"claude", "a2", "a2"})->outcome, ProgressOutcome::unknown);

    // A ledger that follows one assignment takes no children from hooks.
    SessionSnapshot& assigned = parent(AgentActivity::working);
    assigned.subagentProgress = SubagentProgress(ProgressScope::assignment, "turn-1");
    sub("SubagentStart", "a3");
    EXPECT_TRUE(card().subagentProgress->entries().empty());
}

TEST_F(SubagentEvents, withoutAParentCardTheHandledEventsStillMakeTheSessionActive) {
    std::vector<SideEffect> effects;
    for (const std::string event : {"SubagentStart", "UserPromptSubmit", "PreToolUse", "SubagentStop"}) {
        // The handler gets the session id and agent id as arguments. It claims all four events
        // though "ghost" has no card, and it must not create one.
        EXPECT_TRUE(handleSubagentEvent(sessions, "ghost", "a1", event, hookEvent(event), 20, engine, effects));
    }
    // Four events give two effects, in line with the tests above, where a start and a prompt make
    // the session active and a stop does not.
    EXPECT_EQ(effectTexts(effects), (Lines{"setActiveSession ghost", "setActiveSession ghost"}));
    EXPECT_TRUE(sessions.empty());
}
