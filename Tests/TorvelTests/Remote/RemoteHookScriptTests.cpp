// The remote hook script and the remote host's copy of the OpenCode plugin, talking to a local Unix listener that
// stands in for the app's forwarded socket.

#include "Torvel/Remote/RemoteInstaller.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Support/JSON.h"

#include "Support/TemporaryFolder.h"
#include "Support/UnixListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace torvel {
namespace {

std::string readFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::string resource(const std::string& name) { return readFile(fs::path(TORVEL_RESOURCES_DIR) / "remote" / name); }

// The OpenCode plugin a remote host gets, before the install fixes its host.
std::string remotePlugin() {
    return RemoteInstaller::remoteOpencodePlugin(readFile(fs::path(TORVEL_RESOURCES_DIR) / "plugins" / "torvel-opencode.js"))
        .value_or("");
}

const std::string& pythonExecutable() {
    static const std::string path = [] {
        if (::access("/usr/bin/python3", X_OK) == 0) return std::string("/usr/bin/python3");
        CommandRequest request;
        request.executable = "python3";
        request.arguments = {"-c", "import sys; print(sys.executable)"};
        const CommandResult result = CommandRunner().run(request);
        std::string found = result.standardOutput;
        while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
        return result.succeeded() ? found : std::string();
    }();
    return path;
}

class RemoteHookScript : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temporary.path().empty());
        root = temporary.path();
        work = root / "work";
        fs::create_directories(work);
        socketPath = (root / "hook.sock").string();
        ASSERT_FALSE(pythonExecutable().empty()) << "python3 is needed to run the remote scripts";
        std::ofstream(root / "torvel-remote-hook.py", std::ios::binary) << resource("torvel-remote-hook.py");
    }

    CommandResult runHook(const std::string& input, const std::string& source = "claude",
                          std::optional<std::string> path = std::nullopt) {
        CommandRequest request;
        request.executable = pythonExecutable();
        request.arguments = {(root / "torvel-remote-hook.py").string()};
        request.environment = std::map<std::string, std::string>{
            {"HOME", root.string()},
            {"PATH", "/usr/bin:/bin"},
            {"TORVEL_SOCKET_PATH", path.value_or(socketPath)},
            {"TORVEL_REMOTE_HOST_ID", "host-1"},
            {"TORVEL_REMOTE_HOST_NAME", "Build box"},
            {"TORVEL_SOURCE", source},
        };
        request.workingDirectory = work.string();
        request.standardInput = input;
        request.timeLimit = 20;
        return CommandRunner().run(request);
    }

    // Runs `drive` with node beside the remote plugin, which it imports as "./plugin.mjs", with the
    // socket and host the hook commands are given.
    CommandResult runPluginDriver(const std::string& drive) {
        std::ofstream(root / "plugin.mjs", std::ios::binary) << remotePlugin();
        std::ofstream(root / "drive.mjs", std::ios::binary) << drive;
        CommandRequest request;
        request.executable = "/usr/bin/node";
        request.arguments = {(root / "drive.mjs").string()};
        request.environment = std::map<std::string, std::string>{{"HOME", root.string()},
                                                                 {"TORVEL_SOCKET_PATH", socketPath},
                                                                 {"TORVEL_REMOTE_HOST_ID", "host-1"},
                                                                 {"TORVEL_REMOTE_HOST_NAME", "Build box"}};
        request.timeLimit = 20;
        return CommandRunner().run(request);
    }

    torvel::testing::TemporaryFolder temporary{"torvel-remote-hook"};
    fs::path root;
    fs::path work;
    std::string socketPath;
};

TEST_F(RemoteHookScript, sendsTheEventWithTheRemoteKeys) {
    testing::UnixListener listener(socketPath, "{}");
    ASSERT_TRUE(listener.isListening());

    const CommandResult result = runHook(R"({"hookEventName": " Stop ", "sessionId": " s-1 ", "transcriptPath": "/t"})");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");  // a plain event's reply is not for the agent
    EXPECT_EQ(result.standardError, "");
    // A payload's own folder is kept.
    EXPECT_TRUE(runHook(R"({"hook_event_name": "Stop", "session_id": "s-2", "cwd": "/own"})").succeeded());
    // Codex without a session id gets one made of its source and the hook's parent.
    EXPECT_TRUE(runHook(R"({"hook_event_name": "SessionStart"})", "codex").succeeded());

    const std::vector<std::string> requests = listener.requests();
    ASSERT_EQ(requests.size(), 3u);
    const JSON first = JSONReading::parse(requests[0]).value_or(JSON());
    EXPECT_EQ(first["hook_event_name"], "Stop");
    EXPECT_EQ(first["session_id"], "s-1");
    EXPECT_EQ(first["transcript_path"], "/t");
    EXPECT_EQ(first["_source"], "claude");
    EXPECT_EQ(first["_remote_host_id"], "host-1");
    EXPECT_EQ(first["_remote_host_name"], "Build box");
    EXPECT_EQ(first["_ppid"], ::getpid());  // the runner starts the interpreter directly
    EXPECT_EQ(first["cwd"], work.string());

    EXPECT_EQ(JSONReading::parse(requests[1]).value_or(JSON())["cwd"], "/own");
    EXPECT_EQ(JSONReading::parse(requests[2]).value_or(JSON())["session_id"],
              "codex-ppid-" + std::to_string(::getpid()));
}

TEST_F(RemoteHookScript, printsTheAppsAnswerWhereTheAgentWaitsForOne) {
    const std::string allow = R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})";
    struct Case {
        const char* name;
        std::string source;
        std::string input;
        std::optional<std::string> reply;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {"permission", "claude", R"({"hook_event_name":"PermissionRequest","session_id":"s"})", allow, allow},
        {"Traecli permission", "traecli", R"({"hook_event_name":"permission_request","session_id":"s"})", allow, allow},
        {"question", "claude", R"({"hook_event_name":"Notification","session_id":"s","question":""})", "{}", "{}"},
        {"plain event", "claude", R"({"hook_event_name":"Stop","session_id":"s"})", allow, ""},
        {"notification without question", "claude", R"({"hook_event_name":"Notification","session_id":"s"})", allow, ""},
        {"ask without answer", "claude", R"({"hook_event_name":"PermissionRequest","session_id":"s"})", std::nullopt, ""},
        {"Gemini permission", "gemini", R"({"hook_event_name":"BeforeTool","session_id":"s"})", allow,
         R"({"decision":"allow"})"},
        {"Gemini permission, always", "gemini", R"({"hook_event_name":"PreToolUse","session_id":"s"})",
         R"(not json "behavior":"always")", R"({"decision":"allow"})"},
        {"Gemini permission without answer", "gemini", R"({"hook_event_name":"BeforeTool","session_id":"s"})",
         std::nullopt, R"({"decision":"deny"})"},
        // A call the app does not hold goes on by the agent's own rules.
        {"Gemini call let through", "gemini",
         R"({"hook_event_name":"BeforeTool","session_id":"s","tool_name":"read_file"})",
         std::string(StatusReplies::notHeld), ""},
        {"ask its agent dropped", "claude", R"({"hook_event_name":"PermissionRequest","session_id":"s"})",
         std::string(StatusReplies::notHeld), ""},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testing::UnixListener listener(socketPath, testCase.reply);
        ASSERT_TRUE(listener.isListening());
        const CommandResult result = runHook(testCase.input, testCase.source);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardOutput, testCase.printed);
        EXPECT_EQ(listener.requests().size(), 1u);
    }
}

TEST_F(RemoteHookScript, asksWaitForTheUserWhilePlainEventsGiveUpAfterASecond) {
    testing::UnixListener listener(socketPath, "{\"ok\":1}", std::chrono::milliseconds(1800));
    ASSERT_TRUE(listener.isListening());
    auto started = std::chrono::steady_clock::now();
    const CommandResult plain = runHook(R"({"hook_event_name":"Stop","session_id":"s"})");
    const auto plainTook = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(plain.exitStatus, 0);
    EXPECT_LT(plainTook, std::chrono::milliseconds(1700));

    started = std::chrono::steady_clock::now();
    const CommandResult ask = runHook(R"({"hook_event_name":"PermissionRequest","session_id":"s"})");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1700));
    EXPECT_EQ(ask.standardOutput, "{\"ok\":1}");
}

TEST_F(RemoteHookScript, sendsNothingToASocketThatIsNotTheUsersOwn) {
    testing::UnixListener listener(socketPath, "{\"leak\":1}");
    ASSERT_TRUE(listener.isListening());
    const std::string link = (root / "link.sock").string();
    fs::create_symlink(socketPath, link);
    const std::string regular = (root / "plain-file").string();
    std::ofstream(regular) << "x";

    const std::string ask = R"({"hook_event_name":"PermissionRequest","session_id":"s"})";
    for (const std::string& path : {link, regular, (root / "missing.sock").string()}) {
        SCOPED_TRACE(path);
        const CommandResult result = runHook(ask, "claude", path);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, "");
    }
    if (::getuid() == 0) {
        // Another user's socket, however it got to the path.
        ASSERT_EQ(::chown(socketPath.c_str(), 65534, 65534), 0);
        EXPECT_EQ(runHook(ask).standardOutput, "");
    }
    EXPECT_TRUE(listener.requests().empty());
}

TEST_F(RemoteHookScript, neverFailsLoudly) {
    testing::UnixListener listener(socketPath, "{}");
    ASSERT_TRUE(listener.isListening());
    for (const std::string& input : {std::string(), std::string("not json"), std::string("[1]"),
                                     std::string(R"({"hook_event_name":"Stop"})"), std::string("{\"a\":\"\xff\"}")}) {
        SCOPED_TRACE(input);
        const CommandResult result = runHook(input, "");
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, "");
    }
    EXPECT_TRUE(listener.requests().empty());

    // No app at the other end.
    const CommandResult result = runHook(R"({"hook_event_name":"PermissionRequest","session_id":"s"})", "claude",
                                         (root / "nobody.sock").string());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardError, "");
}

// The installer rewrites these three lines to fix the plugin's socket and host.
TEST(RemoteOpencodePlugin, carriesTheLinesTheInstallerReplaces) {
    const std::string plugin = remotePlugin();
    for (const char* line : {"const SOCKET_PATH = process.env.TORVEL_SOCKET_PATH || \"/tmp/torvel.sock\";\n",
                             "const REMOTE_HOST_ID = process.env.TORVEL_REMOTE_HOST_ID || \"\";\n",
                             "const REMOTE_HOST_NAME = process.env.TORVEL_REMOTE_HOST_NAME || \"\";\n"}) {
        EXPECT_NE(plugin.find(line), std::string::npos) << line;
    }
}

TEST_F(RemoteHookScript, opencodePluginReportsEventsAndTakesTheAppsPermissionAnswer) {
    if (::access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "node is not installed";
    testing::UnixListener listener(socketPath,
                      R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})");
    ASSERT_TRUE(listener.isListening());
    const CommandResult result = runPluginDriver(R"(
import { TorvelPlugin } from "./plugin.mjs";
const hooks = await TorvelPlugin({ directory: "/project" });
await hooks.event({ event: { type: "session.created", properties: { info: { id: "child", parentID: "ses_1" } } } });
await hooks["tool.execute.before"]({ tool: "read", sessionID: "ses_1", callID: "c1" }, { args: { filePath: "/a" } });
await hooks.event({ event: { type: "session.idle", properties: { sessionID: "child" } } });
const output = { status: "ask" };
await hooks["permission.ask"]({ type: "bash", sessionID: "child", title: "ls", metadata: { command: "ls" } }, output);
await hooks.event({ event: { type: "session.idle", properties: { sessionID: "ses_1" } } });
await new Promise((resolve) => setTimeout(resolve, 300));
console.log(output.status);
)");
    EXPECT_EQ(result.standardOutput, "allow\n") << result.standardError;

    std::vector<JSON> payloads;
    for (const std::string& request : listener.requests()) payloads.push_back(JSONReading::parse(request).value_or(JSON()));
    ASSERT_EQ(payloads.size(), 3u);
    std::map<std::string, JSON> byEvent;
    for (const JSON& payload : payloads) byEvent[payload.value("hook_event_name", "")] = payload;
    const JSON& tool = byEvent["PreToolUse"];
    EXPECT_EQ(tool["session_id"], "opencode-ses_1");
    EXPECT_EQ(tool["tool_name"], "Read");
    EXPECT_EQ(tool["tool_input"]["file_path"], "/a");
    EXPECT_EQ(tool["tool_use_id"], "c1");
    EXPECT_EQ(tool["cwd"], "/project");
    EXPECT_EQ(tool["_source"], "opencode");
    EXPECT_EQ(tool["_remote_host_id"], "host-1");
    EXPECT_EQ(tool["_remote_host_name"], "Build box");
    // A task's own session asks on its parent's card; its plain events are not cards of their own.
    EXPECT_EQ(byEvent["PermissionRequest"]["session_id"], "opencode-ses_1");
    EXPECT_EQ(byEvent["PermissionRequest"]["tool_name"], "Bash");
    EXPECT_EQ(byEvent["PermissionRequest"]["tool_input"]["command"], "ls");
    EXPECT_EQ(byEvent["Stop"]["session_id"], "opencode-ses_1");
}

// OpenCode of today asks through an event and takes the answer through the client it hands its
// plugins; the remote host's copy hands it the app's answer in OpenCode's words.
TEST_F(RemoteHookScript, opencodePluginHandsTheAppsAnswerToOpenCodeOfToday) {
    if (::access("/usr/bin/node", X_OK) != 0) GTEST_SKIP() << "node is not installed";
    testing::UnixListener listener(socketPath,
                                   R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny"}}})");
    ASSERT_TRUE(listener.isListening());
    const CommandResult result = runPluginDriver(R"(
import { TorvelPlugin } from "./plugin.mjs";
const calls = [];
process.on("exit", () => console.log(JSON.stringify(calls)));
const client = { postSessionIdPermissionsPermissionId: async (options) => { calls.push(options); return { data: true }; } };
const hooks = await TorvelPlugin({ directory: "/project", client });
await hooks.event({ event: { type: "session.created", properties: { info: { id: "child", parentID: "ses_1" } } } });
await hooks.event({ event: { type: "permission.asked", properties: { id: "per_1", sessionID: "child", permission: "bash",
  patterns: ["ls"], metadata: { command: "ls" }, always: ["ls *"], tool: { messageID: "msg_1", callID: "call_1" } } } });
)");
    EXPECT_EQ(JSONReading::parse(result.standardOutput).value_or(JSON()),
              JSONReading::parse(R"([{"path":{"id":"child","permissionID":"per_1"},"body":{"response":"reject"}}])").value_or(JSON()))
        << result.standardOutput << result.standardError;
    const std::vector<std::string> requests = listener.requests();
    ASSERT_EQ(requests.size(), 1u);
    const JSON ask = JSONReading::parse(requests[0]).value_or(JSON());
    EXPECT_EQ(ask["hook_event_name"], "PermissionRequest");
    EXPECT_EQ(ask["session_id"], "opencode-ses_1") << "a task's own session asks on its parent's card";
    EXPECT_EQ(ask["_remote_host_id"], "host-1");
    EXPECT_EQ(ask["tool_input"]["command"], "ls");
}

} // namespace
} // namespace torvel
