/*
 * Replays the hook sequences two agents send around a context compaction and checks that the card
 * keeps its turn. Each agent runs the same script on session s1: start, prompt and tool call, a
 * compaction in mid-turn, another tool call, the stop, then a compaction by the user between
 * turns. Hooks pass through send, which adds the shared fields and moves the clock before the
 * store handles them. Later checks build on earlier ones, so the order of the steps matters.
 */
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::AppStateTestStore;

namespace {

struct Hook {
    std::string name;
    JSON fields;
};
using Hooks = std::vector<Hook>;

// The hooks Claude Code 2.1.358 and Codex 0.177.4 send, each with the fields of its own payload
// that the card reads (the bridge adds "_source").
struct Agent {
    const char* name;
    std::string source;
    Hooks compactionMidTurn;     // compacting on its own, after a tool call filled the context
    Hooks compactionOfTheUser;   // the user's /compact between turns
};

// The agents order their hooks differently: the first sends SessionStart before PostCompact in
// mid-turn, the second after it. Between turns the first has no PostCompact and the second no
// SessionStart. The same expectations must hold for all four lists, so keep the order within each
// list.
const std::vector<Agent> agents = {
    {"Claude Code", "claude",
     {{"PreCompact", {{"trigger", "auto"}, {"custom_instructions", nullptr}}},
      {"SubagentStop", {{"agent_id", "a895b9e11d2055d93"}, {"agent_type", ""},
                        {"last_assistant_message", "<summary>The user asked to fix the parser.</summary>"}}},
      {"SessionStart", {{"source", "compact"}, {"model", "claude-opus-5-6"}}},
      {"PostCompact", {{"trigger", "auto"}, {"compact_summary", "<summary>The user asked to fix the parser.</summary>"}}}},
     {{"PreCompact", {{"trigger", "manual"}, {"custom_instructions", nullptr}}},
      {"SubagentStop", {{"agent_id", "b1c2d3e4f5a6b7c8d"}, {"agent_type", ""}}},
      {"SessionStart", {{"source", "compact"}, {"model", "claude-opus-5-6"}}}}},
    {"Codex", "codex",
     {{"PreCompact", {{"trigger", "auto"}, {"turn_id", "T1"}}},
      {"PostCompact", {{"trigger", "auto"}, {"turn_id", "T1"}}},
      {"SessionStart", {{"source", "compact"}, {"model", "gpt-5.5"}, {"permission_mode", "bypassPermissions"}}}},
     {{"PreCompact", {{"trigger", "manual"}, {"turn_id", "T2"}}}, {"PostCompact", {{"trigger", "manual"}, {"turn_id", "T2"}}}}},
};

class AppStateCompaction : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;

    // update overwrites equal keys, so these shared fields win over a hook's own. A hook's
    // "source", such as "compact", is a different key from "_source" and reaches the store
    // unchanged.
    void send(const Agent& agent, const Hook& hook) {
        JSON fields = hook.fields;
        fields.update({{"_source", agent.source},
                       {"cwd", "/work/app"},
                       {"transcript_path", fixture.environment.file("s1.jsonl")}});
        // The clock moves before each hook, so no two events of a script carry the same time.
        fixture.advance(1);
        store.handleEvent(AppStateTestStore::event(hook.name, fields));
    }
    void send(const Agent& agent, const Hooks& hooks) {
        for (const Hook& hook : hooks) send(agent, hook);
    }

    const SessionSnapshot& card() const { return store.sessionMap().at("s1"); }
    long startSounds() const { return std::count(fixture.sounds.begin(), fixture.sounds.end(), "SessionStart"); }
};

} // namespace

TEST_F(AppStateCompaction, aCompactionKeepsTheTurnItsPromptAndItsReplyOnTheCard) {
    for (const Agent& agent : agents) {
        SCOPED_TRACE(agent.name);
        // Both agents use session s1, so the cards and sounds of the agent before must go first.
        // Otherwise the second agent would add its start sound to the first one's and the count at
        // the end would be 2.
        store.setSessions({});
        fixture.sounds.clear();
        const Hook tool{"PreToolUse", {{"tool_name", "Bash"}, {"tool_use_id", "t1"}, {"tool_input", {{"command", "make"}}}}};
        const Hook toolDone{"PostToolUse", {{"tool_name", "Bash"}, {"tool_use_id", "t1"}, {"tool_response", "ok"}}};
        send(agent, {{"SessionStart", {{"source", "startup"}}},
                     {"UserPromptSubmit", {{"prompt", "fix the parser"}, {"prompt_id", "p1"}, {"turn_id", "T1"}}},
                     tool, toolDone});
        // Taken after the real start and before any compaction, so the last check can tell whether
        // a SessionStart with source "compact" was treated as a return.
        const std::optional<TimePoint> reappeared = card().reappearedAt;

        send(agent, agent.compactionMidTurn);
        EXPECT_EQ(card().status, AgentActivity::working) << "the agent goes on with the turn";
        EXPECT_EQ(card().lastUserPrompt, "fix the parser");
        EXPECT_NE(card().toolDescription, "Compacting context\u2026");
        send(agent, {tool, toolDone});
        EXPECT_EQ(card().status, AgentActivity::working);
        EXPECT_EQ(card().lastUserPrompt, "fix the parser");
        // One call came before the compaction and one after it. Both are in the history, although
        // they carry the same tool_use_id, so the compaction did not empty it.
        EXPECT_EQ(card().toolHistory.size(), 2u);

        send(agent, Hook{"Stop", {{"last_assistant_message", "Fixed the parser."}, {"turn_id", "T1"}}});
        EXPECT_EQ(card().status, AgentActivity::finishedFlare);
        EXPECT_EQ(card().lastUserPrompt, "fix the parser");
        EXPECT_EQ(card().lastAssistantMessage, "Fixed the parser.");

        // A copy, because card() refers to the live card, which the next hooks may change.
        const std::vector<ChatMessage> conversation = card().recentMessages;
        send(agent, agent.compactionOfTheUser);
        EXPECT_EQ(card().status, AgentActivity::finishedFlare) << "between turns the card stays as it was";
        EXPECT_EQ(card().lastUserPrompt, "fix the parser");
        EXPECT_EQ(card().lastAssistantMessage, "Fixed the parser.");
        EXPECT_EQ(card().recentMessages, conversation);
        EXPECT_EQ(card().toolDescription, std::nullopt);

        EXPECT_EQ(startSounds(), 1) << "only the session's own start is heard";
        EXPECT_EQ(card().reappearedAt, reappeared) << "a session that goes on has not come back";
    }
}
