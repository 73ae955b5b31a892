// "Always" for an agent that keeps no rule of its own, through the built bridge into the real hook
// server and store: the app answers the later calls of the tool in the card's session at once,
// with nothing held, and forgets them once the session starts afresh or its card goes; an agent
// that keeps its own rule is answered as before.
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::runEventLoopUntil;

// An agent as its permission hook speaks, and what the bridge prints for it.
struct Agent {
    std::string source;
    std::string askEvent;      // the hook that waits for the answer
    std::string allowPrinted;  // after the card's Allow or Always
    std::string coveredPrinted;  // for a later call the app's "Always" covers
};
void PrintTo(const Agent& agent, std::ostream* out) { *out << agent.source; }

const Agent qwen{"qwen", "PermissionRequest", StatusReplies::allow(), StatusReplies::allow()};
// Gemini's hook has no allow of its own: a covered call goes on by Gemini's policy.
const Agent gemini{"gemini", "BeforeTool", R"({"decision":"allow"})", ""};

class AlwaysAllowMemoryBridge : public testing::StoreWithBridge {
protected:
    std::unique_ptr<BridgeRun> call(const Agent& agent, const std::string& session, const std::string& tool,
                                    const std::string& command) {
        const JSON payload{{"session_id", session},       {"cwd", "/work"},     {"hook_event_name", agent.askEvent},
                           {"tool_name", tool},           {"tool_input", {{"command", command}}}};
        return std::make_unique<BridgeRun>(environment.bridgeEnvironment(), payload.dump(), agent.source, agent.askEvent);
    }
    void hook(const Agent& agent, JSON payload) {
        const std::string name = payload.value("hook_event_name", "");
        BridgeRun run(environment.bridgeEnvironment(), payload.dump(), agent.source, name);
        ASSERT_TRUE(finishes(run)) << name;
    }

    bool finishes(BridgeRun& bridge) { return runEventLoopUntil([&] { return bridge.poll(); }, 10); }
    bool holdsOne() { return runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10); }

    // A call held on the card, answered with Always.
    void allowAlways(const Agent& agent, const std::string& session, const std::string& tool) {
        const auto asked = call(agent, session, tool, "touch first");
        ASSERT_TRUE(holdsOne());
        const PermissionRequest held = store.permissions().front();
        EXPECT_TRUE(held.allowsPersistentApproval) << "the card offers Always";
        EXPECT_EQ(card(session)->status, AgentActivity::needsInput);
        store.approvePermission(true, held.promptId);
        ASSERT_TRUE(finishes(*asked));
        EXPECT_EQ(asked->printed, agent.allowPrinted);
    }
    // The call goes on at once, with nothing held and the card never needing the user.
    void goesOnAtOnce(const Agent& agent, const std::string& session, const std::string& tool) {
        const auto covered = call(agent, session, tool, "mkdir second");
        ASSERT_TRUE(finishes(*covered)) << "nothing held the call";
        EXPECT_EQ(covered->printed, agent.coveredPrinted);
        EXPECT_TRUE(store.permissions().empty());
        EXPECT_NE(card(session)->status, AgentActivity::needsInput);
    }
    // The call is held as any ask is; the card's Deny lets it go.
    void isHeld(const Agent& agent, const std::string& session, const std::string& tool) {
        const auto asked = call(agent, session, tool, "touch again");
        ASSERT_TRUE(holdsOne()) << tool << " in " << session;
        store.denyPermission(store.permissions().front().promptId);
        ASSERT_TRUE(finishes(*asked));
    }

    const SessionSnapshot* card(const std::string& session) const {
        const auto found = store.sessionMap().find(session);
        return found == store.sessionMap().end() ? nullptr : &found->second;
    }
};

class AlwaysAllowMemoryOfAgent : public AlwaysAllowMemoryBridge, public ::testing::WithParamInterface<Agent> {};

INSTANTIATE_TEST_SUITE_P(Agents, AlwaysAllowMemoryOfAgent, ::testing::Values(qwen, gemini),
                         [](const ::testing::TestParamInfo<Agent>& info) { return info.param.source; });

TEST_P(AlwaysAllowMemoryOfAgent, theToolGoesOnUnaskedForTheRestOfTheCardsSessionOnly) {
    const Agent& agent = GetParam();
    allowAlways(agent, "s1", "run_shell_command");

    goesOnAtOnce(agent, "s1", "run_shell_command");
    if (agent.source == "gemini") {
        // As a call Gemini runs without asking: the card works with it.
        EXPECT_EQ(card("s1")->status, AgentActivity::working);
        EXPECT_EQ(card("s1")->currentTool, "run_shell_command");
    }
    goesOnAtOnce(agent, "s1", "run_shell_command");

    isHeld(agent, "s1", "write_file");
    isHeld(agent, "s2", "run_shell_command");
}

// What comes between the Always and the next call, and whether the call still goes on.
TEST_F(AlwaysAllowMemoryBridge, theAppsAlwaysEndsWhenTheSessionStartsAfreshOrItsCardGoes) {
    struct Case {
        std::string between;
        JSON hook;
        bool stillCovered;
    };
    const std::vector<Case> cases{
        {"a compaction", {{"hook_event_name", "SessionStart"}, {"source", "compact"}}, true},
        {"a prompt", {{"hook_event_name", "UserPromptSubmit"}, {"prompt", "go on"}}, true},
        {"a restart", {{"hook_event_name", "SessionStart"}, {"source", "startup"}}, false},
        {"a resumed session", {{"hook_event_name", "SessionStart"}, {"source", "resume"}}, false},
        {"the session's end", {{"hook_event_name", "SessionEnd"}, {"reason", "clear"}}, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        const std::string session = "q" + std::to_string(++number);
        allowAlways(qwen, session, "run_shell_command");
        JSON between = c.hook;
        between["session_id"] = session;
        between["cwd"] = "/work";
        hook(qwen, between);
        if (c.stillCovered) {
            goesOnAtOnce(qwen, session, "run_shell_command");
        } else {
            isHeld(qwen, session, "run_shell_command");
        }
    }
}

// Claude Code keeps the rule its reply adds: the app keeps nothing and holds its next call as it
// would hold any other.
TEST_F(AlwaysAllowMemoryBridge, anAgentThatKeepsItsOwnRuleIsAskedAgainByTheApp) {
    const Agent claude{"claude", "PermissionRequest", StatusReplies::claudeAlwaysAllow("Bash"), ""};
    allowAlways(claude, "c1", "Bash");
    isHeld(claude, "c1", "Bash");
}

} // namespace
} // namespace torvel

#endif
