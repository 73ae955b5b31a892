// The real Claude Code from npm (scripts/install-test-agents), interactive in a private tmux, offline
// against a loopback stand-in of its model API, in the permission mode that asks, with the hooks
// the installer writes running the built bridge into a real hook server and store: Always on the
// card is a rule Claude Code keeps for the session, however Claude Code is started, a card started
// through a packager's wrapper follows Claude Code's own process while it idles, and the turn
// Claude Code starts with a background agent's report is worked through on the card under the
// user's own prompt. Skipped, saying why, without the agent, tmux or node.
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/ClaudeCodeInTmux.h"
#include "TorvelTests/HookServer/IdleAgentCard.h"

#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PackagerWrapperLayout.h"
#include "Support/TestAgents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::runEventLoopUntil;
namespace TestAgents = testing::TestAgents;

// A stdio MCP server with one tool, "echo", that writes each text it is called with to a file.
constexpr const char* echoServer = R"js(
const fs = require('fs');
const rl = require('readline').createInterface({ input: process.stdin });
const send = (m) => process.stdout.write(JSON.stringify(m) + '\n');
rl.on('line', (line) => {
  let m; try { m = JSON.parse(line); } catch { return; }
  if (m.id === undefined) return;
  if (m.method === 'initialize') {
    send({ jsonrpc: '2.0', id: m.id, result: { protocolVersion: m.params.protocolVersion, capabilities: { tools: {} },
                                               serverInfo: { name: 'probe', version: '1.0.0' } } });
  } else if (m.method === 'tools/list') {
    send({ jsonrpc: '2.0', id: m.id, result: { tools: [{ name: 'echo', description: 'Echoes its text',
      inputSchema: { type: 'object', properties: { text: { type: 'string' } }, required: ['text'] } }] } });
  } else if (m.method === 'tools/call') {
    fs.appendFileSync(process.argv[2], m.params.arguments.text + '\n');
    send({ jsonrpc: '2.0', id: m.id, result: { content: [{ type: 'text', text: 'echoed' }] } });
  } else {
    send({ jsonrpc: '2.0', id: m.id, error: { code: -32601, message: 'no such method' } });
  }
});
)js";

// A text as a failure shows it.
std::string cut(const std::string& text) { return text.size() > 60 ? text.substr(0, 60) + "…" : text; }

std::string contents(const std::string& path) {
    const std::optional<Bytes> bytes = FileContents::read(path);
    return bytes ? std::string(asStringView(*bytes)) : std::string();
}

class ClaudeCodeAlwaysRealPeer : public testing::ClaudeCodeInTmux {
protected:
    // In the mode that asks before a tool call (its default mode needs its vendor's servers). Its
    // MCP tools are offered to the model at once rather than found through its tool search.
    void start(const std::string& folder, const ModelAPIStandIn& api, const std::string& options = "",
               const std::string& program = testing::ClaudeTestAgent::program()) {
        ClaudeCodeInTmux::start(folder, api.baseURL(),
                                {.program = program,
                                 .options = "--permission-mode manual " + options,
                                 .environment = {{"ENABLE_TOOL_SEARCH", "false"}},
                                 .readyWhenShown = "manual mode on"});
    }

    // The card as a failure tells it.
    std::string described(const std::string& folder) const {
        const auto* found = card(folder);
        if (!found) return "no card";
        std::string said = std::string(rawValue(found->second.status)) + ", prompt " +
                           cut(found->second.lastUserPrompt.value_or("none")) + ", reply " +
                           cut(found->second.lastAssistantMessage.value_or("none")) + ", " +
                           std::to_string(store.permissions().size()) + " held, messages";
        for (const ChatMessage& message : found->second.recentMessages) {
            said += (message.isUser ? " [user] " : " [agent] ") + cut(message.text);
        }
        return said;
    }
    // The one ask the app holds, once the card needs the user for it.
    std::optional<PermissionRequest> heldAsk(const std::string& folder) const {
        const auto* found = card(folder);
        if (!found || found->second.status != AgentActivity::needsInput || store.permissions().size() != 1) return std::nullopt;
        return store.permissions().front();
    }

    // A call the stand-in makes where the prompt asks for `word`; `ran` tells whether it has run
    // `runs` times, and `lay` sets its files as each turn's call expects them.
    struct AskedCall {
        std::string word;
        ModelAPIStandIn::ToolCall call;
        std::function<bool(int runs)> ran;
        std::function<void()> lay = [] {};
    };

    // Always on the card's ask of the call, then the same call in the next turn: Claude Code runs it
    // with no ask, and the card never needs the user for it.
    void alwaysThenAgain(const std::string& folder, ModelAPIStandIn& api, const AskedCall& c) {
        ModelAPIStandIn::ToolCall call = c.call;
        call.whenAsked = c.word;
        const std::string reply = "Did " + c.word + ".";
        api.answerWithCallsFromNow(reply, {call});
        c.lay();

        prompt(folder, "Please " + c.word);
        ASSERT_TRUE(runEventLoopUntil([&] { return heldAsk(folder).has_value(); }, 60)) << described(folder) << "\n" << screen();
        const PermissionRequest ask = *heldAsk(folder);
        EXPECT_EQ(ask.event.toolName, c.call.name);
        store.approvePermission(true, ask.promptId);
        ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply) && c.ran(1); }, 60))
            << described(folder) << "\n" << screen();

        c.lay();
        std::optional<std::string> asked;
        const auto neverAsked = [&] {
            const auto* found = card(folder);
            if (!asked && (!store.permissions().empty() || (found && found->second.status == AgentActivity::needsInput))) {
                asked = described(folder);
            }
        };
        const std::string again = "Did " + c.word + " again.";
        api.answerWithCallsFromNow(again, {call});
        prompt(folder, "Please " + c.word + " again");
        ASSERT_TRUE(runEventLoopUntil(
            [&] {
                neverAsked();
                return (endedWithReply(folder, again) && c.ran(2)) || asked;
            },
            60))
            << described(folder) << "\n" << screen();
        EXPECT_FALSE(asked) << "Claude Code asked again: " << *asked << "\n" << screen();
        EXPECT_TRUE(c.ran(2)) << screen();
        if (asked) {
            // Let the held call go so the next call starts from a turn at rest.
            if (const auto held = heldAsk(folder)) store.approvePermission(false, held->promptId);
            ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, again); }, 60)) << described(folder);
        }
    }

    // Claude Code's own process of the session, as its session file names it.
    std::optional<std::int32_t> claudeCodeProcess(const std::string& sessionId) const {
        std::error_code unreadable;
        for (const auto& file : std::filesystem::directory_iterator(home + "/.claude/sessions", unreadable)) {
            const std::optional<JSON> entry = JSONReading::parse(contents(file.path().string()));
            if (entry && entry->is_object() && entry->value("sessionId", "") == sessionId && (*entry)["pid"].is_number()) {
                return (*entry)["pid"].get<std::int32_t>();
            }
        }
        return std::nullopt;
    }

    // A Bash call that adds a line to ran.txt in the folder.
    AskedCall noteARun(const std::string& folder) const {
        return {"run it",
                {"Bash", {{"command", "echo ran >> ran.txt"}, {"description", "Note a run"}}},
                [folder](int runs) { return contents(folder + "/ran.txt") == (runs == 1 ? "ran\n" : "ran\nran\n"); }};
    }
};

// Always on the card's ask of each kind of tool, then the same call in the next turn: Claude Code
// runs it with no ask, as a rule it keeps for the whole tool (a rule of content "*" it drops for
// Bash and MCP tools, and asks again).
TEST_F(ClaudeCodeAlwaysRealPeer, alwaysOnTheCardIsARuleClaudeCodeKeepsForTheSession) {
    const auto node = TestAgents::node();
    if (!node) GTEST_SKIP() << "no node 20 or newer for the MCP server";
    ModelAPIStandIn api("Done from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = workFolder("my_app");
    const std::string echoed = folder + "/echoed.txt";
    std::ofstream(environment.file("echo-server.js")) << echoServer;
    const std::string mcpConfig = environment.file("mcp.json");
    std::ofstream(mcpConfig) << JSON({{"mcpServers",
                                       {{"probe",
                                         {{"type", "stdio"},
                                          {"command", *node},
                                          {"args", JSON::array({environment.file("echo-server.js"), echoed})}}}}}})
                                    .dump();
    start(folder, api, "--mcp-config '" + mcpConfig + "'");

    const std::string edited = folder + "/edited.txt";
    const std::string written = folder + "/written.txt";
    // Each turn finds the files as the call it makes expects them.
    const auto lay = [&] {
        std::filesystem::remove(written);
        std::ofstream(edited) << "before\n";
    };
    const std::vector<AskedCall> calls = {
        noteARun(folder),
        {"write it",
         {"Write", {{"file_path", written}, {"content", "one\n"}}},
         [&](int) { return contents(written) == "one\n"; },
         lay},
        {"edit it",
         {"Edit", {{"file_path", edited}, {"old_string", "before"}, {"new_string", "after"}}},
         [&](int) { return contents(edited) == "after\n"; },
         lay},
        {"echo it",
         {"mcp__probe__echo", {{"text", "hi"}}},
         [&](int runs) { return contents(echoed) == (runs == 1 ? "hi\n" : "hi\nhi\n"); }},
    };
    for (const AskedCall& call : calls) {
        SCOPED_TRACE(call.call.name);
        alwaysThenAgain(folder, api, call);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Started by its own path in its installer's layout, Claude Code's process is named by its
// version, not "claude", and its hooks carry no source name; Always is still a rule it keeps.
TEST_F(ClaudeCodeAlwaysRealPeer, alwaysLastsWhenClaudeCodeIsStartedByItsInstallersOwnPath) {
    const std::optional<std::string> release = testing::ClaudeTestAgent::installerRelease(home);
    ASSERT_TRUE(release) << "Claude Code's version could not be read";
    ModelAPIStandIn api("Done from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = workFolder("v1.2");
    start(folder, api, "", *release);
    alwaysThenAgain(folder, api, noteARun(folder));

    // The bridge tells Claude Code by its installer's layout, as it tells the program named "claude".
    ASSERT_FALSE(store.recentHookEvents().empty());
    for (const DiagnosticHookEvent& event : store.recentHookEvents()) {
        EXPECT_EQ(event.source, "claude") << event.eventName;
    }
}

// Started through a packager's wrapper (makeWrapper's "bin/claude", a script that execs the program
// moved aside as "bin/.claude-wrapped"), Claude Code runs under the hidden name. Always is still a
// rule it keeps, its hooks are Claude Code's, and the card follows Claude Code's own process, never
// a shell that ran one of its hooks: it stays live and saved while Claude Code idles at its prompt.
TEST_F(ClaudeCodeAlwaysRealPeer, aCardStartedThroughAPackagersWrapperFollowsClaudeCodeWhileItIdles) {
    const std::optional<std::string> version = testing::ClaudeTestAgent::version();
    ASSERT_TRUE(version) << "Claude Code's version could not be read";
    const std::optional<std::string> wrapper = testing::PackagerWrapperLayout::wrap(
        environment.file("nix/store/0f9zr5-claude-code-" + *version), "claude", testing::ClaudeTestAgent::program(),
        testing::PackagerWrapperLayout::Wrapped::program);
    ASSERT_TRUE(wrapper);
    ModelAPIStandIn api("Done from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = workFolder("my_app");
    start(folder, api, "", *wrapper);
    alwaysThenAgain(folder, api, noteARun(folder));
    if (::testing::Test::HasFatalFailure()) return;
    for (const DiagnosticHookEvent& event : store.recentHookEvents()) {
        EXPECT_EQ(event.source, "claude") << event.eventName;
    }

    const std::string sessionId = card(folder)->first;
    const std::optional<std::int32_t> claudeCode = claudeCodeProcess(sessionId);
    ASSERT_TRUE(claudeCode) << "no session file of Claude Code names " << sessionId;
    ASSERT_TRUE(ProcessReader().executablePath(*claudeCode).value_or("").ends_with("/.claude-wrapped"))
        << "Claude Code runs as the packager laid it out";
    const auto followed = [&] {
        const std::optional<std::int32_t> pid = card(folder)->second.cliPid;
        return pid ? std::to_string(*pid) + " " + ProcessReader().executablePath(*pid).value_or("(ended)") : "none";
    };
    EXPECT_EQ(card(folder)->second.cliPid, claudeCode) << "the card follows " << followed();

    ASSERT_TRUE(testing::IdleAgentCard::outlastsTheLivenessSweep(store, sessionId))
        << "the card left while Claude Code idled; it followed " << followed();
    EXPECT_TRUE(card(folder)->second.isAtRest()) << described(folder);
    EXPECT_EQ(card(folder)->second.cliPid, claudeCode);
    EXPECT_TRUE(store.livenessPieces().processMonitors.isMonitored(sessionId));
    EXPECT_TRUE(testing::IdleAgentCard::savedFollowing(sessionId, *claudeCode)) << "the saved card follows Claude Code";
}

// Claude Code's Agent tool runs its subagent in the background; the subagent's Bash call is held
// on the card and allowed from it. When the subagent ends, Claude Code starts a turn of its own
// with the agent's report: the card works through it and ends it as usual, its prompt still the
// user's, and the report is neither its prompt nor one of its messages.
TEST_F(ClaudeCodeAlwaysRealPeer, aBackgroundAgentsReportIsNeverTheCardsPrompt) {
    ModelAPIStandIn api("Done from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = workFolder("café");
    start(folder, api);

    ModelAPIStandIn::ToolCall delegate{"Agent", {{"description", "Note a run"},
                                                 {"prompt", "Use Bash: run it"},
                                                 {"subagent_type", "general-purpose"}}};
    delegate.whenAsked = "delegate";
    ModelAPIStandIn::ToolCall run{"Bash", {{"command", "echo ran >> ran.txt"}, {"description", "Note a run"}}};
    run.whenAsked = "run it";
    const std::string reply = "Done from the stand-in.";
    api.answerWithCallsFromNow(reply, {delegate, run});
    const std::string text = "Please delegate the command now";

    std::optional<std::string> slipped;
    const auto keepsThePrompt = [&] {
        const auto* found = card(folder);
        if (slipped || !found) return;
        bool reportShown = found->second.lastUserPrompt != text;
        for (const ChatMessage& message : found->second.recentMessages) {
            if (message.isUser && message.text != text) reportShown = true;
        }
        if (reportShown) slipped = described(folder);
    };
    prompt(folder, text);
    const std::string sessionId = card(folder)->first;
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            keepsThePrompt();
            return heldAsk(folder).has_value();
        },
        60))
        << described(folder) << "\n" << screen();
    const PermissionRequest ask = *heldAsk(folder);
    EXPECT_EQ(ask.event.toolName, "Bash");
    EXPECT_TRUE(ask.event.agentId) << "the subagent's call";

    // The turn of the report is held open once Claude Code asks its model about it.
    api.holdNextReplyWhenAsked("<task-notification>");
    store.approvePermission(false, ask.promptId);
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            keepsThePrompt();
            return api.holding();
        },
        60))
        << described(folder) << "\n" << screen();
    EXPECT_EQ(contents(folder + "/ran.txt"), "ran\n");
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            keepsThePrompt();
            return card(folder)->second.status == AgentActivity::working;
        },
        30))
        << "while Claude Code works on the report: " << described(folder);
    EXPECT_FALSE(card(folder)->second.turnStartedByHuman) << "a turn the machine started";

    api.release();
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            keepsThePrompt();
            return endedWithReply(folder, reply);
        },
        60))
        << described(folder) << "\n" << screen();
    keepsThePrompt();
    EXPECT_FALSE(slipped) << "the card said " << *slipped;

    // Claude Code itself marks the report as a turn no person started.
    bool reported = false;
    for (const JSON& record : transcript(sessionId)) {
        const JSON* origin = JSONReading::member(record, "origin");
        if (origin && origin->is_object() && origin->value("kind", "") == "task-notification") reported = true;
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(card(folder)->second.lastUserPrompt, text);
    EXPECT_TRUE(store.permissions().empty());
}

} // namespace
} // namespace torvel

#endif
