// The plugin files the installer copies into OpenCode, Pi, Oh My Pi and OpenClaw, loaded by node
// and driven the way their agents call them, against a local listener in place of the app.

#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCoreTests/Installer/InstallerFixtureHome.h"

#include "Support/TemporaryFolder.h"
#include "Support/UnixListener.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace torvel {

namespace {

// Loads plugin files into node and checks them from two sides: what a plugin hands back to its
// agent, and what it sends over the Unix socket. A test starts a listener with a canned reply on
// socketPath, then run() writes the plugin and a driver script to the temporary folder and returns
// what the driver printed. payloads() then turns the requests the listener took into JSON for
// checking. The listener has to be up before run(), unless the missing socket is the point of the
// test. The last test needs no node and reads only the plugin sources.
const std::string allow = R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})";
const std::string deny = R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny"}}})";

class AgentPluginScript : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all, so run() can rely on this
        // same path to node.
        if (::access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "node is not installed";
        // Only the path is set here. The socket appears when a test builds a listener on it, and a
        // test that builds none runs its plugin against a path where nothing exists.
        socketPath = folder.path() + "/hook.sock";
    }

    // Copies the plugin resource to `relative` (as an .mjs file: node does not load .ts) and runs
    // `driver` beside it; standard output, trimmed of its last line feed.
    std::string run(const std::string& resource, const std::string& relative, const std::string& driver,
                    std::map<std::string, std::string> environment = {}) {
        // The check does not stop the run, because an ASSERT needs a function that returns void. A
        // missing resource is written as an empty module, and the driver then fails on it as well.
        const std::optional<std::string> source = testing::InstallerFixtureHome::bundledPluginSource(resource);
        EXPECT_TRUE(source) << resource;
        const std::string plugin = folder.write(relative, source.value_or(""));
        // The counter gives drive-0.mjs, drive-1.mjs and so on, so several runs in one test keep
        // their own scripts. The namespace import suits both kinds of plugin: Pi's and OpenClaw's
        // are used through their default export, OpenCode's through the named TorvelPlugin, and a
        // module without a default just leaves `plugin` undefined. A driver must not declare
        // `plugin` again. The .mjs ending is also what lets drivers await at top level.
        const std::string script = folder.write("drive-" + std::to_string(runs++) + ".mjs",
                                                "import * as all from \"" + plugin + "\";\nconst plugin = all.default;\n" + driver);
        // emplace leaves a key that is already there alone, so a caller's own TORVEL_SOCKET_PATH
        // wins over the fixture's. The skip switch test depends on that. HOME points into the
        // temporary folder to keep the user's real home out of the run.
        environment.emplace("HOME", folder.path());
        environment.emplace("TORVEL_SOCKET_PATH", socketPath);
        CommandRequest request;
        request.executable = "/usr/bin/node";
        request.arguments = {script};
        request.environment = environment;
        // A plugin that never stops waiting for its answer fails the test at this limit instead of
        // hanging the whole suite.
        request.timeLimit = 20;
        const CommandResult result = CommandRunner().run(request);
        // Node prints an uncaught error or a rejected top-level await to standard error, so a
        // broken plugin or driver shows up here with its stack, beside the mismatch in the output.
        EXPECT_EQ(result.standardError, "");
        std::string output = result.standardOutput;
        // console.log ends its line with one line feed; taking off just that one lets tests
        // compare with plain text such as "null".
        if (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    }

    // A request that does not parse becomes a null JSON instead of being left out, so the counts
    // and the indexes the tests use still match the requests received.
    static std::vector<JSON> payloads(testing::UnixListener& listener) {
        std::vector<JSON> parsed;
        for (const std::string& request : listener.requests()) parsed.push_back(JSONReading::parse(request).value_or(JSON()));
        return parsed;
    }

    // GoogleTest builds a new fixture for each test, so the folder, the socket path and the run
    // counter start afresh and no plugin copy is carried from one test to the next.
    testing::TemporaryFolder folder{"torvel-plugin-script"};
    std::string socketPath;
    int runs = 0;
};

// A fake Pi: collects the handlers the extension registers and calls them like the agent does.
const std::string piDriver = R"(
const handlers = {};
plugin({ on: (name, handler) => { handlers[name] = handler; } });
const ctx = { cwd: "/project", sessionManager: { getSessionFile: () => "/s/2026-01-01_abc.jsonl" } };
await handlers.session_start({}, ctx);
await handlers.tool_call({ toolName: "read", toolCallId: "c1", input: { path: "/a" } }, ctx);
const answer = await handlers.tool_call({ toolName: "bash", toolCallId: "c2", input: { command: "rm -rf build" } }, ctx);
console.log(JSON.stringify(answer ?? null));
)";

const std::string openclawDriver = R"(
const handlers = {};
plugin.register({ on: (name, handler) => { handlers[name] = handler; } });
const ctx = { sessionKey: "main", workspaceDir: "/work", agentId: "a" };
await handlers.session_start({ sessionId: "s1" }, ctx);
await handlers.before_tool_call({ toolName: "read", params: { path: "/a" } }, ctx);
const answer = await handlers.before_tool_call({ toolName: "exec", params: { command: "rm -rf build" } }, ctx);
console.log(JSON.stringify(answer ?? null));
)";

// A fake OpenCode of today: the plugin gets a client whose calls are recorded, and a permission
// arrives as an event. The client's calls are printed once node has nothing left to do, so every
// exchange has ended by then.
std::string opencodeAskDriver(const std::string& client, const std::string& beforeAsk = "", bool sessionCreated = true) {
    // `client` is JavaScript source, not a value: it is pasted in after `record`, so it can use
    // record("v1") to log a call as {"v1": options}. `beforeAsk` is pasted in just ahead of the
    // ask, when `hooks` and `asked` already exist. Passing false for `sessionCreated` leaves out
    // the session event, which makes the ask the only request the listener can get.
    return R"(
const calls = [];
const record = (name) => async (options) => { calls.push({ [name]: options }); return { data: true }; };
const client = )" + client + R"(;
process.on("exit", () => console.log(JSON.stringify(calls)));
const hooks = await all.TorvelPlugin({ directory: "/project", client });
const asked = { type: "permission.asked", properties: { id: "per_1", sessionID: "ses_1", permission: "bash",
  patterns: ["make"], metadata: { command: "make" }, always: ["make *"], tool: { messageID: "msg_1", callID: "call_1" } } };
)" + std::string(sessionCreated ? R"(await hooks.event({ event: { type: "session.created", properties: { info: { id: "ses_1" } } } });)" : "") +
           beforeAsk + R"(
await hooks.event({ event: asked });
)";
}

// Offers only the older call, so an answer that reaches OpenCode must be logged under "v1".
const std::string v1Client = R"({ postSessionIdPermissionsPermissionId: record("v1") })";

} // namespace

// OpenCode of today asks through an event and takes the answer through its client: the app's
// answer reaches OpenCode in its own words, and no answer leaves OpenCode's prompt to the user.
TEST_F(AgentPluginScript, opencodePermissionEventsWaitForTheAppAndItsAnswerReachesOpenCode) {
    // Builds the expected log of a single call. The session and permission ids are those of the
    // driver's `asked` event, so only the reply word differs between cases.
    const auto v1Call = [](const std::string& reply) {
        return R"([{"v1":{"body":{"response":")" + reply + R"("},"path":{"id":"ses_1","permissionID":"per_1"}}}])";
    };
    struct Case {
        const char* name;
        std::optional<std::string> answer;  // none: the app closes without answering
        // JavaScript source for the client object, pasted into the driver.
        std::string client;
        // The client calls expected by the time node exits, as JSON text; "[]" means OpenCode was
        // told nothing.
        std::string calls;
    };
    // An allow becomes "once", the always-allow reply "always" and a deny "reject". An empty
    // object and a closed connection both lead to no call. In the last case the client has both
    // calls, and the log must hold the newer one alone, with the permission's id as requestID and
    // no path.
    const std::vector<Case> cases{
        {"allowed once", allow, v1Client, v1Call("once")},
        {"always allowed", StatusReplies::claudeAlwaysAllow("Bash"), v1Client, v1Call("always")},
        {"denied", deny, v1Client, v1Call("reject")},
        {"left to OpenCode", "{}", v1Client, "[]"},
        {"the app went away", std::nullopt, v1Client, "[]"},
        {"a client with the newer call", allow,
         R"({ permission: { reply: record("v2") }, postSessionIdPermissionsPermissionId: record("v1") })",
         R"([{"v2":{"reply":"once","requestID":"per_1"}}])"},
    };
    for (const Case& testCase : cases) {
        // The listener lives for one pass of the loop, so its requests belong to this case alone
        // and the path is free again for the next.
        testing::UnixListener listener(socketPath, testCase.answer);
        ASSERT_TRUE(listener.isListening());
        const std::string output =
            run("torvel-opencode.js", ".config/opencode/plugins/torvel.mjs", opencodeAskDriver(testCase.client));
        // The fallbacks differ on purpose: unreadable output becomes null and an unreadable
        // expectation becomes "unparsed", so two broken texts can never compare equal.
        EXPECT_EQ(JSONReading::parse(output).value_or(JSON()), JSONReading::parse(testCase.calls).value_or(JSON("unparsed")))
            << testCase.name << ": " << output;
        const std::vector<JSON> sent = payloads(listener);
        // Stops the test before the indexing below could run past the end.
        ASSERT_EQ(sent.size(), 2u) << testCase.name;
        EXPECT_EQ(sent[0]["hook_event_name"], "SessionStart") << "the ask follows the events before it";
        const JSON& ask = sent[1];
        EXPECT_EQ(ask["hook_event_name"], "PermissionRequest");
        // The ask is translated on its way to the app: "ses_1" gains the prefix "opencode-", the
        // permission "bash" becomes the tool "Bash", the command comes from the metadata, and the
        // tool use id is the tool's callID, not the permission's "per_1".
        EXPECT_EQ(ask["session_id"], "opencode-ses_1");
        EXPECT_EQ(ask["tool_name"], "Bash");
        EXPECT_EQ(ask["tool_input"]["command"], "make");
        EXPECT_EQ(ask["tool_use_id"], "call_1");
    }
}

// Answered in OpenCode's own screen: the plugin lets go of the app's ask, whether it was already
// held or still waiting to be sent, and hands OpenCode nothing.
TEST_F(AgentPluginScript, opencodePermissionAnsweredInOpenCodeIsTakenBackFromTheApp) {
    // Kept as a bare expression with no await or semicolon, because it is used both as the body of
    // an arrow function and as a statement of its own. Its requestID is the id of the driver's
    // ask, which ties the two events together.
    const std::string replied = R"(hooks.event({ event: { type: "permission.replied",)"
                                R"( properties: { sessionID: "ses_1", requestID: "per_1", reply: "once" } } }))";
    {
        // The app would answer only after a while; the answer given in OpenCode, once the ask is
        // sent, comes first.
        testing::UnixListener listener(socketPath, allow, std::chrono::milliseconds(1500));
        ASSERT_TRUE(listener.isListening());
        // Wraps the socket's end() so that the reply event fires at a known moment: the callback
        // given with the ask's data runs once that data has been written out. Other requests pass
        // through unchanged. The patch has to be in place before the ask, and it works only while
        // the plugin sends its request through end(data).
        const std::string onceSent = R"(
const net = await import("node:net");
const end = net.Socket.prototype.end;
net.Socket.prototype.end = function (data, ...rest) {
  if (!String(data).includes("PermissionRequest")) return end.call(this, data, ...rest);
  return end.call(this, data, () => )" + replied + R"();
};)";
        // The listener would have said allow, so an empty log shows that the late answer was not
        // passed on to OpenCode.
        EXPECT_EQ(run("torvel-opencode.js", ".config/opencode/plugins/torvel.mjs", opencodeAskDriver(v1Client, onceSent, false)),
                  "[]");
        // The plugin drops the connection without waiting for a reply, so node may exit before the
        // listener has noted the request. That is why the count is polled and not read once.
        EXPECT_TRUE(testing::waitFor([&] { return listener.requests().size() == 1; }, 10)) << "the ask was sent";
    }
    {
        testing::UnixListener listener(socketPath, allow);
        ASSERT_TRUE(listener.isListening());
        // The reply follows directly after the awaited ask event. This works because the plugin's
        // event hook returns before the ask has gone out, which leaves a moment in which it can
        // still be withdrawn.
        EXPECT_EQ(run("torvel-opencode.js", ".config/opencode/plugins/torvel.mjs", opencodeAskDriver(v1Client) + replied + ";\n"),
                  "[]");
        const std::vector<JSON> sent = payloads(listener);
        ASSERT_EQ(sent.size(), 1u) << "answered before it was sent: never sent";
        EXPECT_EQ(sent[0]["hook_event_name"], "SessionStart");
    }
}

// A turn's end carries the text of the turn's last reply and the model that gave it, within the
// app's request limit; a turn without text sends no earlier turn's reply.
TEST_F(AgentPluginScript, opencodeAndPiTurnEndsCarryTheReplyAndTheModel) {
    // One listener serves both plugins, so their turns end up in one list: six from OpenCode
    // first, then three from Pi.
    testing::UnixListener listener(socketPath, "{}");
    ASSERT_TRUE(listener.isListening());
    // Part "prt_2" arrives twice under one id, and the later text replaces the earlier: the reply
    // is "All done.", not "AllAll done.". The second turn has no assistant text at all. In the
    // third, the emoji takes two UTF-16 units after 99,999 letters, so a cut at 100,000 units
    // would fall between its halves; the expected text stops before it.
    run("torvel-opencode.js", ".config/opencode/plugins/torvel.mjs", R"(
const hooks = await all.TorvelPlugin({ directory: "/project", client: {} });
const event = (type, properties) => hooks.event({ event: { type, properties } });
const part = (messageID, id, text, extra = {}) =>
  event("message.part.updated", { part: { sessionID: "ses_1", messageID, id, type: "text", text, ...extra } });
const assistant = (id, modelID) => event("message.updated", { info: { id, sessionID: "ses_1", role: "assistant", modelID } });
await hooks["chat.message"]({ sessionID: "ses_1" },
  { message: { model: { providerID: "p", modelID: "m1" } }, parts: [{ type: "text", text: "hello" }] });
await assistant("msg_a", "m1");
await part("msg_a", "prt_1", "Looking.");
await assistant("msg_b", "m2");
await part("msg_b", "prt_2", "All");
await part("msg_b", "prt_2", "All done.");
await part("msg_b", "prt_3", "a note for the model", { synthetic: true });
await event("session.idle", { sessionID: "ses_1" });
await hooks["chat.message"]({ sessionID: "ses_1", model: { providerID: "p", modelID: "m2" } }, { parts: [{ type: "text", text: "again" }] });
await event("session.idle", { sessionID: "ses_1" });
await hooks["chat.message"]({ sessionID: "ses_1" }, { parts: [{ type: "text", text: "long" }] });
await assistant("msg_c", "m2");
await part("msg_c", "prt_4", "a".repeat(99999) + "\u{1F600}tail");
await event("session.idle", { sessionID: "ses_1" });
)");
    // This context offers getSessionId where the other Pi driver offers getSessionFile, so both
    // ways to a session id are covered. The first turn's last message mixes thinking with text,
    // and only the text may be reported. The second turn's assistant message is empty.
    run("torvel-pi.ts", ".pi/agent/extensions/torvel.mjs", R"(
const handlers = {};
plugin({ on: (name, handler) => { handlers[name] = handler; } });
const ctx = { cwd: "/project", model: { id: "m1", provider: "p" }, sessionManager: { getSessionId: () => "0199-pi" } };
await handlers.before_agent_start({ prompt: "hello" }, ctx);
await handlers.agent_end({ messages: [
  { role: "user", content: [{ type: "text", text: "hello" }] },
  { role: "assistant", model: "m1", content: [{ type: "toolCall", id: "c1", name: "bash", arguments: {} }] },
  { role: "toolResult", toolCallId: "c1", content: [{ type: "text", text: "output" }] },
  { role: "assistant", model: "m2", content: [{ type: "thinking", thinking: "hm" }, { type: "text", text: "Done." }] },
] }, ctx);
await handlers.agent_end({ messages: [{ role: "user", content: "hi" }, { role: "assistant", model: "m2", content: [] }] }, ctx);
)");
    std::vector<JSON> turns;
    for (const JSON& payload : payloads(listener)) {
        // Keeps only prompts and turn ends, so any other event a plugin reports does not shift the
        // indexes below.
        if (payload["hook_event_name"] == "UserPromptSubmit" || payload["hook_event_name"] == "Stop") turns.push_back(payload);
    }
    ASSERT_EQ(turns.size(), 9u);
    // value() gives null for a key that is absent, so passing JSON() as the expected model or
    // reply means that the payload must not carry one.
    const auto expectTurn = [](const JSON& payload, const char* event, const JSON& model, const JSON& reply, const char* what) {
        EXPECT_EQ(payload["hook_event_name"], event) << what;
        EXPECT_EQ(payload.value("model", JSON()), model) << what;
        EXPECT_EQ(payload.value("last_assistant_message", JSON()), reply) << what;
    };
    expectTurn(turns[0], "UserPromptSubmit", "m1", JSON(), "OpenCode's prompt names its model");
    expectTurn(turns[1], "Stop", "m2", "All done.", "the last reply, streamed, without the synthetic part");
    expectTurn(turns[2], "UserPromptSubmit", "m2", JSON(), "the model as the hook's input names it");
    expectTurn(turns[3], "Stop", "m2", JSON(), "a turn without text");
    expectTurn(turns[5], "Stop", "m2", std::string(99999, 'a'), "cut before a character it would split");
    EXPECT_EQ(turns[5]["session_id"], "opencode-ses_1");
    expectTurn(turns[6], "UserPromptSubmit", "m1", JSON(), "Pi's prompt names the session's model");
    expectTurn(turns[7], "Stop", "m2", "Done.", "Pi's last reply and the model that gave it");
    EXPECT_EQ(turns[7]["session_id"], "pi-0199-pi");
    // The empty assistant message names "m2", yet "m1" from the context is expected: a message
    // without text does not count as the reply, so its model is not used either.
    expectTurn(turns[8], "Stop", "m1", JSON(), "Pi without a reply: the session's model");
}

// Covers the permission.ask hook, where OpenCode passes an object in and reads the decision back
// from it. The status starts as "ask" and must have become "allow" when the hook returns. No
// client is given, so the answer has no other way back.
TEST_F(AgentPluginScript, opencodePluginReportsEventsAndTakesTheAppsAnswer) {
    testing::UnixListener listener(socketPath, allow);
    ASSERT_TRUE(listener.isListening());
    const std::string output = run("torvel-opencode.js", ".config/opencode/plugins/torvel.mjs", R"(
const hooks = await all.TorvelPlugin({ directory: "/project" });
await hooks.event({ event: { type: "session.created", properties: { info: { id: "ses_1" } } } });
await hooks["tool.execute.before"]({ tool: "read", sessionID: "ses_1", callID: "c1" }, { args: { filePath: "/a" } });
const output = { status: "ask" };
await hooks["permission.ask"]({ type: "bash", sessionID: "ses_1", title: "ls", metadata: { command: "ls" } }, output);
await new Promise((resolve) => setTimeout(resolve, 300));
console.log(output.status);
)");
    EXPECT_EQ(output, "allow");
    // Keyed by event name because the order of arrival is not under test here. A repeated event
    // would overwrite its earlier payload, so the size of three counts different events:
    // SessionStart, PreToolUse and PermissionRequest.
    std::map<std::string, JSON> byEvent;
    for (const JSON& payload : payloads(listener)) byEvent[payload.value("hook_event_name", "")] = payload;
    ASSERT_EQ(byEvent.size(), 3u);
    for (const auto& [event, payload] : byEvent) {
        EXPECT_EQ(payload["session_id"], "opencode-ses_1") << event;
        EXPECT_EQ(payload["_source"], "opencode") << event;
        EXPECT_TRUE(payload["_ppid"].is_number_integer()) << event;
        EXPECT_FALSE(payload.contains("_remote_host_id")) << event;
    }
    // The tool's argument is renamed on the way: OpenCode's filePath arrives as file_path.
    EXPECT_EQ(byEvent["PreToolUse"]["tool_input"]["file_path"], "/a");
    EXPECT_EQ(byEvent["PermissionRequest"]["tool_name"], "Bash");
}

// The app's answer to a shell command, and what the extension tells its agent.
TEST_F(AgentPluginScript, piAndOpenclawShellCommandsWaitForTheApp) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // none: the app closes without answering
        std::string piAnswer;
        std::string openclawAnswer;
    };
    // An allow and an empty reply look the same to the agent: the extension returns nothing and
    // the agent carries on by its own rules. A connection closed without an answer blocks the
    // command, unlike OpenCode's ask, which falls back to its own prompt. The two agents differ
    // only in the key of the text, reason for Pi and blockReason for OpenClaw.
    const std::vector<Case> cases{
        {"allowed", allow, "null", "null"},
        {"left to the agent", "{}", "null", "null"},
        {"denied", deny, R"({"block":true,"reason":"Denied in Skerrow"})", R"({"block":true,"blockReason":"Denied in Skerrow"})"},
        {"the app went away", std::nullopt, R"({"block":true,"reason":"Skerrow closed before the command was answered"})",
         R"({"block":true,"blockReason":"Skerrow closed before the command was answered"})"},
    };
    for (const Case& testCase : cases) {
        {
            // The inner blocks end this listener before the next one takes the same path, and keep
            // the two agents' requests apart.
            testing::UnixListener listener(socketPath, testCase.reply);
            ASSERT_TRUE(listener.isListening());
            EXPECT_EQ(run("torvel-pi.ts", ".pi/agent/extensions/torvel.mjs", piDriver), testCase.piAnswer) << testCase.name;
            const std::vector<JSON> sent = payloads(listener);
            ASSERT_EQ(sent.size(), 3u) << testCase.name;
            EXPECT_EQ(sent[0]["hook_event_name"], "SessionStart");
            // Taken from the session file: "/s/2026-01-01_abc.jsonl" loses its folder and ending
            // and gains the prefix "pi-".
            EXPECT_EQ(sent[0]["session_id"], "pi-2026-01-01_abc");
            EXPECT_EQ(sent[0]["cwd"], "/project");
            EXPECT_EQ(sent[1]["tool_name"], "Read");
            EXPECT_EQ(sent[1]["tool_input"]["file_path"], "/a");
            EXPECT_EQ(sent[2]["hook_event_name"], "PermissionRequest");
            EXPECT_EQ(sent[2]["tool_input"]["command"], "rm -rf build");
        }
        {
            testing::UnixListener listener(socketPath, testCase.reply);
            ASSERT_TRUE(listener.isListening());
            EXPECT_EQ(run("torvel-openclaw/index.ts", ".openclaw/torvel-plugin/index.mjs", openclawDriver), testCase.openclawAnswer)
                << testCase.name;
            const std::vector<JSON> sent = payloads(listener);
            ASSERT_EQ(sent.size(), 3u) << testCase.name;
            EXPECT_EQ(sent[0]["session_id"], "openclaw-main");
            EXPECT_EQ(sent[0]["_source"], "openclaw");
            EXPECT_EQ(sent[0]["cwd"], "/work");
            EXPECT_EQ(sent[2]["hook_event_name"], "PermissionRequest");
            // OpenClaw calls its shell tool "exec"; the app is given the same name, "Bash", as for
            // the other agents.
            EXPECT_EQ(sent[2]["tool_name"], "Bash");
        }
    }
}

// OpenClaw turns as today's release runs them (the prompt in two hooks, the model from the call,
// the reply in the turn's end and once more after it) and as older ones did (the prompt before the
// start, the reply only in the model's output): one prompt and one end per turn, with the reply of
// that turn and the model, within what the app takes in.
TEST_F(AgentPluginScript, openclawTurnsCarryTheirPromptReplyAndModel) {
    testing::UnixListener listener(socketPath, "{}");
    ASSERT_TRUE(listener.isListening());
    // Four turns are played. The first has its prompt in two hooks and its reply in two more, the
    // second uses the older hooks, the third ends with a tool call and no text, and the fourth has
    // an oversized reply. With the one read in the first turn that makes nine requests: a prompt,
    // a tool and an end, then three pairs of prompt and end.
    const std::string output = run("torvel-openclaw/index.ts", ".openclaw/torvel-plugin/index.mjs", R"(
const handlers = {};
const options = {};
plugin.register({ on: (name, handler, opts) => { handlers[name] = handler; options[name] = opts; } });
const agent = (runId) => ({ runId, sessionKey: "agent:main:main", sessionId: "s1", workspaceDir: "/work", modelId: "configured" });
const tool = { sessionKey: "agent:main:main", toolName: "read" };
const user = (text) => ({ role: "user", content: [{ type: "text", text }] });
const said = (text) => ({ role: "assistant", model: "m-1", content: [{ type: "text", text }] });

await handlers.agent_turn_prepare({ prompt: "hello", messages: [] }, agent("r1"));
await handlers.before_agent_run({ prompt: "hello", messages: [] }, agent("r1"));
await handlers.model_call_started({ runId: "r1", callId: "c", sessionKey: "agent:main:main", provider: "p", model: "m-1" }, {});
await handlers.before_tool_call({ toolName: "read", params: { path: "/a" } }, tool);
await handlers.agent_end({ runId: "r1", success: true, messages: [user("before"), said("earlier reply"), user("hello"),
  { role: "assistant", content: [{ type: "toolCall", name: "read" }] }, { role: "toolResult", content: [{ type: "text", text: "x" }] },
  { role: "assistant", model: "m-1", content: [{ type: "text", text: "Hi" }, { type: "text", text: "there" }] }] }, agent("r1"));
await handlers.llm_output({ runId: "r1", sessionId: "s1", provider: "p", model: "m-1", assistantTexts: ["Hi", "there"] }, agent("r1"));

const older = { sessionKey: "agent:main:main", workspaceDir: "/work" };
await handlers.before_agent_start({ prompt: "again", messages: [] }, older);
await handlers.llm_output({ sessionId: "s1", provider: "p", model: "m-2", assistantTexts: ["Fine."] }, older);
await handlers.agent_end({ success: true, messages: [user("again")] }, older);

await handlers.before_agent_run({ prompt: "third", messages: [] }, agent("r3"));
await handlers.agent_end({ runId: "r3", success: false, messages: [said("earlier reply"), user("third"),
  { role: "assistant", content: [{ type: "toolCall", name: "exec" }] }] }, agent("r3"));

await handlers.before_agent_run({ prompt: "long", messages: [] }, agent("r4"));
await handlers.agent_end({ runId: "r4", success: true, messages: [user("long"), said("\u00e9".repeat(11 * 1024 * 1024))] }, agent("r4"));
console.log(options.before_tool_call?.timeoutMs >= 86400 * 1000);
)");
    EXPECT_EQ(output, "true") << "a held command waits a day for its answer, not OpenClaw's default";
    // The raw texts are kept beside the parsed ones because the last check measures the size of a
    // request as it was sent.
    const std::vector<std::string> requests = listener.requests();
    std::vector<JSON> sent;
    for (const std::string& request : requests) sent.push_back(JSONReading::parse(request).value_or(JSON()));
    ASSERT_EQ(sent.size(), 9u);
    const auto eventOf = [&](std::size_t index) { return sent[index].value("hook_event_name", ""); };
    for (std::size_t index : {0u, 3u, 5u, 7u}) EXPECT_EQ(eventOf(index), "UserPromptSubmit") << index;
    for (std::size_t index : {2u, 4u, 6u, 8u}) EXPECT_EQ(eventOf(index), "Stop") << index;
    EXPECT_EQ(sent[0]["prompt"], "hello");
    EXPECT_EQ(sent[0]["cwd"], "/work");
    EXPECT_EQ(sent[1]["hook_event_name"], "PreToolUse");
    // The tool hook's context holds only a session key and a tool name, so the folder must be
    // remembered from the earlier agent hooks of that session. The model is likewise the "m-1" of
    // model_call_started, not the "configured" one in the agent's context.
    EXPECT_EQ(sent[1]["cwd"], "/work") << "the tool hooks name no workspace";
    EXPECT_EQ(sent[1]["model"], "m-1");
    // The two text parts of the last assistant message are joined with a line feed. The llm_output
    // that follows repeats the reply and must not cause a second end.
    EXPECT_EQ(sent[2]["last_assistant_message"], "Hi\nthere");
    EXPECT_EQ(sent[2]["model"], "m-1");
    EXPECT_EQ(sent[3]["prompt"], "again");
    // This turn's agent_end lists only the user's message, so the reply can only have come from
    // the llm_output before it.
    EXPECT_EQ(sent[4]["last_assistant_message"], "Fine.");
    EXPECT_EQ(sent[4]["model"], "m-2");
    EXPECT_EQ(sent[5]["prompt"], "third");
    // "earlier reply" stands before the user's "third" in the message list, so it belongs to a
    // turn that is already over.
    EXPECT_FALSE(sent[6].contains("last_assistant_message")) << "no reply of an earlier turn: " << sent[6].dump();
    for (const JSON& payload : sent) EXPECT_EQ(payload["session_id"], "openclaw-agent:main:main");
    // The reply is 11,534,336 characters of two UTF-8 bytes each, about 23 million bytes, so it
    // has to be cut to come in under this limit.
    EXPECT_LT(requests[8].size(), 10'485'760u);
    EXPECT_FALSE(sent[8].value("last_assistant_message", "").empty()) << "a long reply is cut, not dropped";
}

// Without a socket of this user's nothing waits and nothing is sent: no app, a link to the app's
// socket, or the skip switch.
TEST_F(AgentPluginScript, aSocketThatIsNotOursGetsNothingAndHoldsNothingUp) {
    // No listener has been built yet, so the path does not exist and the command passes at once.
    // An app that accepts the ask and then closes is a different case and blocks it.
    EXPECT_EQ(run("torvel-pi.ts", ".pi/agent/extensions/torvel.mjs", piDriver), "null") << "no app";

    const std::string real = folder.path() + "/real.sock";
    // The reply is a deny, so a plugin that did follow the link would print a block instead of
    // "null".
    testing::UnixListener listener(real, deny);
    ASSERT_TRUE(listener.isListening());
    fs::create_symlink(real, socketPath);
    EXPECT_EQ(run("torvel-pi.ts", ".pi/agent/extensions/torvel.mjs", piDriver), "null") << "a link";
    EXPECT_EQ(run("torvel-openclaw/index.ts", ".openclaw/torvel-plugin/index.mjs", openclawDriver), "null") << "a link";
    fs::remove(socketPath);
    // The real socket is named directly here and is a valid one, which leaves the skip switch as
    // the only reason for nothing being sent.
    EXPECT_EQ(run("torvel-pi.ts", ".pi/agent/extensions/torvel.mjs", piDriver, {{"TORVEL_SOCKET_PATH", real}, {"TORVEL_SKIP", "1"}}),
              "null")
        << "skip switch";
    // Covers the three runs made since the listener started; "null" alone would not show that no
    // event was reported.
    EXPECT_TRUE(listener.requests().empty());
}

// Drives the Oh My Pi file with Pi's own driver, so the same session file gives "omp-" where Pi's
// copy gives "pi-". The two must differ for the app to tell the agents apart.
TEST_F(AgentPluginScript, theOhMyPiCopyReportsItsOwnSource) {
    testing::UnixListener listener(socketPath, "{}");
    ASSERT_TRUE(listener.isListening());
    EXPECT_EQ(run("torvel-omp.ts", ".omp/agent/extensions/torvel.mjs", piDriver), "null");
    const std::vector<JSON> sent = payloads(listener);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["_source"], "omp");
    EXPECT_EQ(sent[0]["session_id"], "omp-2026-01-01_abc");
}

// The files carry what the installer and OpenClaw look for.
TEST(AgentPluginFiles, carryTheirMarkersAndTheOpenclawManifestNamesTheEntry) {
    using testing::InstallerFixtureHome;
    // A resource that cannot be found counts as empty text, so the checks below fail for it in the
    // ordinary way.
    const auto contains = [](const std::string& resource, std::string_view needle) {
        return InstallerFixtureHome::bundledPluginSource(resource).value_or("").find(needle) != std::string::npos;
    };
    EXPECT_TRUE(contains("torvel-opencode.js", ConfigInstaller::opencodePluginMarker));
    EXPECT_TRUE(contains("torvel-opencode.js", ConfigInstaller::opencodePluginVersionLine));
    EXPECT_TRUE(contains("torvel-pi.ts", ConfigInstaller::piExtensionMarker));
    EXPECT_TRUE(contains("torvel-pi.ts", ConfigInstaller::piExtensionVersionLine));
    EXPECT_TRUE(contains("torvel-openclaw/index.ts", ConfigInstaller::openclawPluginMarker));
    EXPECT_TRUE(contains("torvel-openclaw/index.ts", ConfigInstaller::openclawPluginVersionLine));
    const JSON manifest = JSONReading::parse(InstallerFixtureHome::bundledPluginSource("torvel-openclaw/openclaw.plugin.json").value_or("")).value_or(JSON());
    EXPECT_EQ(manifest["id"], "torvel") << "the key of its entry in openclaw.json";
    EXPECT_TRUE(manifest["configSchema"].is_object());
    const JSON package = JSONReading::parse(InstallerFixtureHome::bundledPluginSource("torvel-openclaw/package.json").value_or("")).value_or(JSON());
    // The path is relative to the package and has to name the same index.ts that was checked for
    // its marker above.
    EXPECT_EQ(package["openclaw"]["extensions"], JSON::array({"./index.ts"}));
}

} // namespace torvel
