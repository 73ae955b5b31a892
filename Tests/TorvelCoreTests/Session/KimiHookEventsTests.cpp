// Kimi Code CLI's hook payloads as its 2.11 sends them, beside the older forms, folded into a card.

#include "TorvelCoreTests/Session/HookReducerFixture.h"

#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

using namespace torvel;
using namespace torvel::testing;

namespace {

class KimiHookEvents : public ReducerTest {
protected:
    void send(const std::string& eventName, JSON fields) {
        // Both fields are written over whatever the caller passed, so each event sent this way
        // counts as Kimi's and comes from the same folder.
        fields["_source"] = "kimi";
        fields["cwd"] = "/work/my_app.v2";
        reduce(eventName, std::move(fields));
    }
};

// The prompt is a list of typed blocks, not a plain string; the card is expected to hold just the
// text, "say hi".
const JSON sayHi = JSON::array({{{"type", "text"}, {"text", "say hi"}}});

} // namespace

TEST_F(KimiHookEvents, aTurnOfTheMainAgentEndsOnItsStopWithTheReply) {
    struct Case {
        const char* label;
        std::optional<std::string> agentId;
    };
    // Kimi names its main agent "main"; older releases sent no agent id.
    for (const Case& c : {Case{"today", "main"}, Case{"older", std::nullopt}}) {
        SCOPED_TRACE(c.label);
        // The second case must start without a card, or the first case's finished turn and
        // messages could satisfy its checks.
        sessions.clear();
        JSON agent = JSON::object();
        if (c.agentId) agent["agent_id"] = *c.agentId;
        send("SessionStart", {{"source", "startup"}, {"model", "standin"}});
        JSON submit = agent;
        submit["prompt"] = sayHi;
        send("UserPromptSubmit", submit);
        ASSERT_EQ(card().status, AgentActivity::working);
        // Prompt and stop are both copied from the same base, so they either both carry the agent
        // id or both lack it.
        JSON stop = agent;
        stop.update({{"turn_id", 0}, {"finish_reason", "completed"}, {"response_text", "Hello from the stand-in."},
                      {"transcript_path", "/home/.kimi-code/sessions/wd_my_app.v2_f8ae/session_1/agents/main/wire.jsonl"}});
        send("Stop", stop);

        EXPECT_EQ(card().status, AgentActivity::finishedFlare);
        EXPECT_FALSE(card().interrupted);
        EXPECT_EQ(card().lastUserPrompt, "say hi");
        EXPECT_EQ(card().lastAssistantMessage, "Hello from the stand-in.");
        // Had "main" been taken for a subagent, its stop could have left a trace in these lists
        // instead of ending the card's own turn.
        EXPECT_TRUE(card().closedSubagentIds.empty());
        EXPECT_TRUE(card().subagents.empty());
    }
}

TEST_F(KimiHookEvents, onlyKimisMainAgentIsTheCardsOwn) {
    // A Kimi subagent, and an agent called "main" of another agent, stay subagents.
    struct Case {
        const char* source;
        const char* agentId;
    };
    // The id is dropped only when source and name both fit: "main" from Kimi becomes no agent id,
    // while each of these pairs keeps its id as sent.
    for (const Case& c : {Case{"kimi", "agent-explore-1"}, Case{"claude", "main"}}) {
        SCOPED_TRACE(std::string(c.source) + " " + c.agentId);
        const std::optional<HookEvent> event = HookEvent::make(
            JSON({{"hook_event_name", "Stop"}, {"session_id", "s1"}, {"_source", c.source}, {"agent_id", c.agentId}}).dump());
        ASSERT_TRUE(event);
        EXPECT_EQ(event->agentId, c.agentId);
    }
    const std::optional<HookEvent> main =
        HookEvent::make(R"({"hook_event_name":"Stop","session_id":"s1","_source":"kimi","agent_id":"main"})");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->agentId, std::nullopt);
}

TEST_F(KimiHookEvents, aCancelledOrFailedTurnEndsAsSuch) {
    send("UserPromptSubmit", {{"agent_id", "main"}, {"prompt", sayHi}});
    send("Interrupt", {{"agent_id", "main"}, {"turn_id", 0}, {"reason", "cancelled"}});
    EXPECT_NE(card().status, AgentActivity::working);
    EXPECT_TRUE(card().interrupted);

    // The same card goes on from the interrupted turn, so the failure below is met by a turn that
    // followed a cancelled one.
    send("UserPromptSubmit", {{"agent_id", "main"}, {"prompt", sayHi}});
    send("StopFailure", {{"agent_id", "main"}, {"error_type", "APIStatusError"},
                         {"error_message", "The provider answered 500 Internal Server Error."}});
    // A failed turn asks for attention instead of just finishing, and the reason shown is the
    // error message, not the error type.
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    ASSERT_TRUE(card().failure);
    EXPECT_EQ(card().failure->reason, "The provider answered 500 Internal Server Error.");
}

TEST_F(KimiHookEvents, whileKimiAsksTheCardNeedsYouUntilKimiTellsTheAnswer) {
    send("UserPromptSubmit", {{"agent_id", "main"}, {"prompt", sayHi}});
    const JSON ask = {{"agent_id", "main"},
                      {"id", "approval_1"},
                      {"tool_call_id", "call_1"},
                      {"tool_name", "Bash"},
                      {"action", "Run command"},
                      {"tool_input", {{"command", "touch x"}}}};
    // Routing looks at the raw payload, so the event name and source are added by hand to a copy;
    // ask itself stays unchanged for the send below.
    JSON raw = ask;
    raw.update({{"hook_event_name", "PermissionRequest"}, {"_source", "kimi"}});
    EXPECT_EQ(StatusDriverRouting::routeKind("PermissionRequest", raw), HookRouteKind::event)
        << "Kimi reads no answer from its hook, so nothing holds the ask";
    // Only the source differs from the check above, which shows that the source decides between a
    // plain event and a held permission.
    raw["_source"] = "codebuddy";
    EXPECT_EQ(StatusDriverRouting::routeKind("PermissionRequest", raw), HookRouteKind::permission);

    send("PermissionRequest", ask);
    EXPECT_EQ(card().status, AgentActivity::needsInput);
    // The size is asserted first because the next line indexes the list; an empty one must stop
    // the test there.
    ASSERT_EQ(card().openPrompts.size(), 1u);
    EXPECT_EQ(card().openPrompts[0].kind, PromptKind::permission);
    EXPECT_EQ(card().currentTool, "Bash");

    // The answer repeats the ask with its ids and adds the decision. Once it arrives, the prompt
    // is gone and the turn counts as working again, with no other event in between.
    JSON answered = ask;
    answered.update({{"decision", "approved"}, {"scope", "once"}});
    send("PermissionResult", answered);
    EXPECT_EQ(card().status, AgentActivity::working);
    EXPECT_TRUE(card().openPrompts.empty());
}
