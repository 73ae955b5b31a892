// Gemini CLI's pre-tool hook through the built bridge into the real hook server and store, in the
// form Gemini sends it: a call Gemini runs without asking goes on at once, any other is held.
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// Drives the built bridge as a child run for each hook and checks both ends of the exchange: what
// the bridge prints back and what the store then holds. A test builds a payload with hook(),
// starts the bridge with run(), and spins the event loop until the bridge ends or a permission
// appears. A held call needs an answer through the store before finishes() can succeed. The
// payloads carry one session id, so successive hooks within a test land on the same card.
class GeminiPreToolBridge : public testing::StoreWithBridge {
protected:
    // One of Gemini's tool hooks for the session "g" in /work.
    static std::string hook(const std::string& eventName, const std::string& tool, JSON input) {
        // The session id here is the key card() looks up in the store, so the two must change
        // together.
        JSON payload{{"session_id", "g"},          {"transcript_path", ""},     {"cwd", "/work"},
                     {"hook_event_name", eventName}, {"timestamp", "2026-01-02T09:10:00.000Z"},
                     {"tool_name", tool},           {"tool_input", std::move(input)}};
        // Only the after-tool form carries a result; a before-tool payload has no such key.
        if (eventName == "AfterTool") payload["tool_response"] = {{"llmContent", "Found 1 item(s)."}};
        return payload.dump();
    }

    // Returns with the bridge possibly still running, so a test can inspect the store or answer
    // the ask before it collects the output. The event name goes in twice, here and inside the
    // payload, and callers keep the two equal.
    std::unique_ptr<BridgeRun> run(const std::string& payload, const std::string& eventName) {
        return std::make_unique<BridgeRun>(environment.bridgeEnvironment(), payload, "gemini", eventName);
    }

    // Polls from within the event loop rather than blocking on the child. False means the bridge
    // was still running when the limit ran out, which is how a held call shows up.
    bool finishes(BridgeRun& bridge) { return runEventLoopUntil([&] { return bridge.poll(); }, 10); }

    // Null until a hook for the session has reached the store. The pointer leads into the store's
    // own map, so the tests fetch it afresh after each step instead of keeping it.
    const SessionSnapshot* card() const {
        const auto found = store.sessionMap().find("g");
        return found == store.sessionMap().end() ? nullptr : &found->second;
    }
};

TEST_F(GeminiPreToolBridge, aCallGeminiRunsWithoutAskingGoesOnAtOnceAndShowsOnItsWorkingCard) {
    struct Call {
        std::string tool;
        JSON input;
    };
    // A hand-off to Gemini's own subagent among them.
    for (const Call& call : {Call{"list_directory", {{"dir_path", "."}}}, Call{"read_file", {{"file_path", "a"}}},
                             Call{"invoke_agent", {{"agent_name", "codebase_investigator"}, {"prompt", "Map it"}}}}) {
        const std::string& tool = call.tool;
        SCOPED_TRACE(tool);
        const auto before = run(hook("BeforeTool", tool, call.input), "BeforeTool");
        // Nobody answers here, so a call that was held would run into the limit and fail at this
        // line.
        ASSERT_TRUE(finishes(*before)) << "nothing held the call";
        EXPECT_EQ(before->exitStatus, 0);
        EXPECT_EQ(before->printed, "") << "no decision: Gemini goes on by its own policy";
        EXPECT_TRUE(store.permissions().empty());
        ASSERT_TRUE(card());
        EXPECT_EQ(card()->status, AgentActivity::working);
        EXPECT_EQ(card()->currentTool, tool);

        // Same tool and input as the call before it. The card is shared by all three rounds and
        // its history carries over, so the check looks at the last entry, not the first.
        const auto after = run(hook("AfterTool", tool, call.input), "AfterTool");
        ASSERT_TRUE(finishes(*after));
        EXPECT_EQ(after->printed, "");
        ASSERT_FALSE(card()->toolHistory.empty());
        EXPECT_EQ(card()->toolHistory.back().tool, tool);
        EXPECT_EQ(card()->status, AgentActivity::working) << "never needs you";
    }
}

TEST_F(GeminiPreToolBridge, aShellCallIsHeldUntilThePanelAnswersIt) {
    const auto denied = run(hook("BeforeTool", "run_shell_command", {{"command", "make"}}), "BeforeTool");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    EXPECT_EQ(card()->status, AgentActivity::needsInput);
    // Gives a bridge that wrongly gave up time to exit; polling straight after the ask appeared
    // could miss that.
    runEventLoopFor(0.3);
    EXPECT_FALSE(denied->poll()) << "the bridge waits for the user";
    store.denyPermission(store.permissions().front().promptId);
    ASSERT_TRUE(finishes(*denied));
    EXPECT_EQ(denied->printed, R"({"decision":"deny"})");

    // Relies on the denied ask having left the store: were it still listed, the count would reach
    // two and the front entry would be the old ask.
    const auto allowed = run(hook("BeforeTool", "write_file", {{"file_path", "/work/a"}}), "BeforeTool");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    store.approvePermission(false, store.permissions().front().promptId);
    ASSERT_TRUE(finishes(*allowed));
    EXPECT_EQ(allowed->printed, R"({"decision":"allow"})");
}

// The policy of the Gemini that sends the call decides: here an install whose read-only policy
// names a tool of its own and not "read_file", which the bridge's built-in list names.
TEST_F(GeminiPreToolBridge, theSendingGeminisOwnPolicyDecidesWhatIsHeld) {
    const testing::TemporaryFolder install("torvel-gemini-install");
    install.write("bundle/policies/read-only.toml",
                  "[[rule]]\ntoolName = \"search_notes\"\ndecision = \"allow\"\npriority = 50\n");
    // Only the path is handed over, no script is written; the policy file sits in the policies
    // folder beside it.
    const std::string script = install.file("bundle/gemini.js");
    // Both lookups ignore their argument, so whichever process sends a call resolves to this
    // install. They must be in place before the first bridge runs.
    server->setGeminiToolPolicies(GeminiToolPolicies({
        [](std::int32_t) { return std::optional<TimePoint>(timePointFromSecondsSince1970(1'700'000'000)); },
        [script](std::int32_t) { return std::optional<std::string>(script); },
    }));

    const auto own = run(hook("BeforeTool", "search_notes", {{"query", "x"}}), "BeforeTool");
    ASSERT_TRUE(finishes(*own));
    EXPECT_EQ(own->printed, "");

    // The same tool passes unheld in the first test; here the install's policy leaves it out, so
    // it becomes an ask.
    const auto read = run(hook("BeforeTool", "read_file", {{"file_path", "/work/a"}}), "BeforeTool");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    EXPECT_EQ(store.permissions().front().event.toolName, "read_file");
    store.denyPermission(store.permissions().front().promptId);
    ASSERT_TRUE(finishes(*read));
    EXPECT_EQ(read->printed, R"({"decision":"deny"})");
}

} // namespace
} // namespace torvel

#endif
