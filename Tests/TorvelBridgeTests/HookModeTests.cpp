/*
 * Runs the bridge binary as a child process against a listener on a Unix socket in a temporary
 * home folder, then checks the exit status, both output streams, the requests the listener kept
 * and the debug log. The fixture prepares the child's command line, input and environment; a test
 * adjusts what it needs, runs the child and calls finish() on the listener before it looks at the
 * requests. A listener has to be up before the child runs, because the child connects during its
 * run. The cases of one table share the home folder, so log lines carry over from case to case
 * unless the test removes the file.
 */
#include "TorvelBridgeTests/BridgeProcess.h"
#include "TorvelBridgeTests/HookListener.h"
#include "TorvelCore/Support/JSON.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace torvel;
using torvel::testing::BridgeProcess;
using torvel::testing::HookListener;
using torvel::testing::TemporaryFolder;

namespace {

// Reply bodies exactly as the app sends them.
const std::string allowBody =
    R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})";
const std::string denyBody =
    R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny"}}})";
const std::string alwaysBody =
    R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow",)"
    R"("updatedPermissions":[{"type":"addRules","rules":[{"toolName":"Bash","ruleContent":"*"}],)"
    R"("behavior":"allow","destination":"session"}]}}})";
// The app's answer to an ask that the agent has dropped. The cases below expect no output for it
// from Claude, Gemini and Copilot, unlike "{}", which Claude gets back as it stands and Gemini
// gets as a deny.
const std::string withdrawnBody = R"({"_torvel_withdrawn":true})";
// Serves as both user id and group id. Two expected log texts below spell the same number, so they
// have to change together with it.
constexpr int nobody = 65534;

// Unwraps the parser's optional result. Text it refuses becomes a default-built JSON value, which
// holds none of the members the tests look for.
JSON parsed(const std::string& text) { return JSONReading::parse(text).value_or(JSON()); }

// gtest builds a new fixture object for each test, so sockets and log lines do not pass from one
// test to the next, though they do pass between the cases inside one test.
class HookMode : public ::testing::Test {
protected:
    // As a member it outlives the listeners and processes, which are locals of the test bodies, so
    // the folder is still there when they are torn down.
    TemporaryFolder home;

    // The listener binds this path and the child gets it through TORVEL_SOCKET_PATH, which is how
    // the two meet. Tests that need them apart override the variable.
    std::string socketPath() const { return home.file("hook.sock"); }
    // Follows from the HOME given to the child: with a home of /tmp/x the log is
    // /tmp/x/.torvel/torvel-bridge.log.
    std::string logPath() const { return home.file(".torvel/torvel-bridge.log"); }

    // Reads the file as it is at the time of the call. A missing file leaves the stream failed and
    // gives an empty string, so an absent log and an empty one look alike here; the test that must
    // tell them apart asks the file system.
    std::string log() const {
        std::ifstream file(logPath());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // Prepares the process without starting it, so a test can still change the executable, the
    // arguments, the environment or the way the input ends before it calls run().
    BridgeProcess bridge(std::vector<std::string> arguments, std::string input) const {
        BridgeProcess process;
        process.executable = TORVEL_BRIDGE_BINARY;
        process.arguments = std::move(arguments);
        process.input = std::move(input);
        process.workingDirectory = home.path();
        // Assigning replaces the whole map, so what a test adds afterwards sits on top of these
        // five. The debug log is on by default because several tests read it; the test of the log
        // itself switches it off.
        process.environment = {
            {"HOME", home.path()},
            {"XDG_CONFIG_HOME", home.file("config")},
            {"TORVEL_SOCKET_PATH", socketPath()},
            {"PATH", "/usr/bin:/bin"},
            {"TORVEL_DEBUG", "1"},
        };
        return process;
    }

    // The outcome wanted whenever the agent has nothing to be told, and also when the exchange
    // fails, as with a refused socket or unreadable input: status 0 and both streams empty. The
    // label names the case in a failure message.
    static void expectSilentSuccess(const BridgeProcess::Outcome& outcome, const std::string& label) {
        EXPECT_EQ(outcome.exitStatus, 0) << label;
        EXPECT_EQ(outcome.standardOutput, "") << label;
        EXPECT_EQ(outcome.standardError, "") << label;
    }
};

// A socket file that nothing listens on any more.
void makeStaleSocket(const std::string& path) {
    // The socket is bound but not put into the listening state. Closing it leaves the file in
    // place, since a Unix socket's name is not removed along with its descriptor, so a later
    // connect finds a socket file and fails.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address supplies the terminating null byte, so the path has to be shorter than
    // sun_path.
    std::memcpy(address.sun_path, path.data(), path.size());
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(socket);
}

} // namespace

// Compares the one request of each case with two lists: members that must have a given value and
// keys that must be missing. Other members are not looked at, so the bridge can send more of them
// without failing this test.
TEST_F(HookMode, forwardsAPlainEventWithItsContextAndPrintsNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        JSON expected;   // members the request must carry
        // Keys that must not be there at all. A key present with a null value would fail too,
        // since the check asks for presence and not for content.
        std::vector<std::string> absent;
    };
    // The first input has camel-case keys and padded values, and the request must carry the
    // trimmed value under the snake-case key: sessionId " s-1 " arrives as session_id "s-1". It
    // has no cwd, so the child's working directory is expected there, while the second case brings
    // "/own", which wins. _ppid is the test's own process id, as the test is the bridge's parent.
    const std::vector<Case> cases = {
        {"a Claude stop event", {"--source", "claude", "--event", "Stop"},
         R"({"hookEventName":" Stop ","sessionId":" s-1 ","transcriptPath":"/t.jsonl"})",
         {{"hook_event_name", "Stop"},
          {"session_id", "s-1"},
          {"transcript_path", "/t.jsonl"},
          {"_source", "claude"},
          {"_ppid", ::getpid()},
          {"cwd", home.path()},
          {"_claude_config_dir", "/somewhere/claude"}},
         {"_via_plugin", "_hook_ppid"}},
        {"an elicitation result loses its content", {"--source", "claude"},
         R"({"hook_event_name":"ElicitationResult","session_id":"s-2","content":{"answer":"secret"},"cwd":"/own"})",
         {{"hook_event_name", "ElicitationResult"}, {"cwd", "/own"}},
         {"content"}},
        {"a Codex hook has no Claude folder", {"--source", "codex"}, R"({"hook_event_name":"Stop","session_id":"c"})",
         {{"_source", "codex"}}, {"_claude_config_dir"}},
    };
    for (const Case& testCase : cases) {
        HookListener listener(socketPath(), allowBody);   // a plain event's reply is never printed
        ASSERT_TRUE(listener.isListening());
        BridgeProcess process = bridge(testCase.arguments, testCase.input);
        // Set for the Codex case as well, so the missing _claude_config_dir there comes from the
        // source and not from an unset variable.
        process.environment["CLAUDE_CONFIG_DIR"] = "/somewhere/claude";
        const BridgeProcess::Outcome outcome = process.run();
        expectSilentSuccess(outcome, testCase.name);
        const std::vector<std::string> requests = listener.finish();
        // An ASSERT and not an EXPECT, because the front() below needs at least one element.
        ASSERT_EQ(requests.size(), 1u) << testCase.name;
        const JSON request = parsed(requests.front());
        for (const auto& [key, value] : testCase.expected.items()) {
            // A missing key yields a default-built JSON value, which differs from the expected
            // ones, so a missing member fails just like a wrong one.
            EXPECT_EQ(request.value(key, JSON()), value) << testCase.name << ": " << key << " in " << requests.front();
        }
        for (const std::string& key : testCase.absent) {
            EXPECT_FALSE(request.contains(key)) << testCase.name << ": " << key << " in " << requests.front();
        }
    }
}

// Claude, CodeBuddy and plain questions get the app's body unchanged, the Gemini family gets a
// bare decision object, and Copilot gets an object with the behavior alone. An event that does not
// wait prints nothing, even though the listener has a reply ready.
TEST_F(HookMode, printsTheReplyToABlockingEventExactly) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string input;
        // None is a case of its own, different from the body "{}": for a Claude permission the
        // first prints nothing and the second prints "{}".
        std::optional<std::string> reply;
        std::string expected;
    };
    const std::string permission = R"({"hook_event_name":"PermissionRequest","session_id":"s","tool_name":"Bash"})";
    // The question member is what makes a notification wait for an answer. Copilot's notification
    // in the table has none and is expected to print nothing.
    const std::string question = R"({"hook_event_name":"Notification","session_id":"s","question":"Which one?"})";
    const std::string beforeTool = R"({"hook_event_name":"BeforeTool","session_id":"g","tool_name":"shell"})";
    // Half an emoji's surrogate pair, as JavaScript writes a string cut inside one.
    const std::string cutEmoji =
        R"({"hook_event_name":"PermissionRequest","session_id":"s","tool_name":"Bash","tool_input":{"command":"echo \ud83d"}})";
    const std::string cutEmojiBeforeTool =
        R"({"hook_event_name":"BeforeTool","session_id":"g","tool_name":"shell","prompt":"\ude00 done"})";
    // Copilot CLI's permission hook as it sends it: no event name of its own, camel-case keys.
    const std::string copilotAsk =
        R"({"hookName":"permissionRequest","sessionId":"c","cwd":"/w","toolName":"bash",)"
        R"("toolInput":{"command":"touch x"},"permissionSuggestions":[]})";
    const std::vector<std::string> copilotPermission = {"--source", "copilot", "--event", "permissionRequest"};
    // A Gemini permission without a usable decision becomes a deny: a closed connection and "{}"
    // both print {"decision":"deny"}. Copilot prints nothing in those cases, which leaves the ask
    // to its own prompt. A Gemini question without a reply prints nothing, since there is no
    // permission to refuse. The body for always allow shrinks to a plain allow in the short forms,
    // which have no place for updatedPermissions. A reply that is not JSON is searched for a
    // behavior for Gemini and ignored for Copilot.
    const std::vector<Case> cases = {
        {"a cut emoji", {"--source", "claude"}, cutEmoji, allowBody, allowBody},
        {"Gemini with a cut emoji and no reply", {"--source", "gemini"}, cutEmojiBeforeTool, std::nullopt,
         R"({"decision":"deny"})"},
        {"allow", {"--source", "claude"}, permission, allowBody, allowBody},
        {"always allow", {"--source", "claude"}, permission, alwaysBody, alwaysBody},
        {"no decision", {"--source", "claude"}, permission, "{}", "{}"},
        {"the app closes without a reply", {"--source", "claude"}, permission, std::nullopt, ""},
        {"a question", {"--source", "claude"}, question, R"({"answer":"B"})", R"({"answer":"B"})"},
        {"Gemini allow", {"--source", "gemini"}, beforeTool, allowBody, R"({"decision":"allow"})"},
        {"Gemini always", {"--source", "gemini"}, beforeTool, alwaysBody, R"({"decision":"allow"})"},
        {"Gemini deny", {"--source", "gemini"}, beforeTool, denyBody, R"({"decision":"deny"})"},
        {"Gemini no decision", {"--source", "gemini"}, beforeTool, "{}", R"({"decision":"deny"})"},
        {"Gemini without a reply", {"--source", "gemini"}, beforeTool, std::nullopt, R"({"decision":"deny"})"},
        {"Gemini pre-tool hook", {"--source", "gemini"},
         R"({"hook_event_name":"PreToolUse","session_id":"g"})", allowBody, R"({"decision":"allow"})"},
        {"Gemini text reply", {"--source", "gemini"}, beforeTool, R"(not json "behavior":"always")",
         R"({"decision":"allow"})"},
        {"Gemini question", {"--source", "gemini"}, question, allowBody, R"({"decision":"allow"})"},
        {"Gemini question without a reply", {"--source", "gemini"}, question, std::nullopt, ""},
        {"Antigravity", {"--source", "google-antigravity"}, beforeTool, allowBody, R"({"decision":"allow"})"},
        {"a Claude pre-tool hook does not wait", {"--source", "claude"},
         R"({"hook_event_name":"PreToolUse","session_id":"s"})", allowBody, ""},
        {"Copilot allow", copilotPermission, copilotAsk, allowBody, R"({"behavior":"allow"})"},
        {"Copilot always", copilotPermission, copilotAsk, alwaysBody, R"({"behavior":"allow"})"},
        {"Copilot deny", copilotPermission, copilotAsk, denyBody, R"({"behavior":"deny"})"},
        {"Copilot no decision asks in its own prompt", copilotPermission, copilotAsk, "{}", ""},
        {"Copilot without a reply", copilotPermission, copilotAsk, std::nullopt, ""},
        {"Copilot text reply", copilotPermission, copilotAsk, R"(not json "behavior":"allow")", ""},
        {"Copilot's notification does not wait", {"--source", "copilot", "--event", "notification"},
         R"({"sessionId":"c","hook_event_name":"Notification","notification_type":"permission_prompt"})", allowBody, ""},
        // Kimi only tells of its asks and reads nothing back; CodeBuddy waits for the answer.
        {"Kimi's ask does not wait", {"--source", "kimi"}, permission, allowBody, ""},
        {"CodeBuddy's ask", {"--source", "codebuddy"}, permission, denyBody, denyBody},
        // An ask whose agent dropped it is let go without a word, in every agent's form.
        {"Gemini's dropped ask", {"--source", "gemini"}, beforeTool, withdrawnBody, ""},
        {"Gemini's dropped question", {"--source", "gemini"}, question, withdrawnBody, ""},
        {"a dropped ask", {"--source", "claude"}, permission, withdrawnBody, ""},
        {"Copilot's dropped ask", copilotPermission, copilotAsk, withdrawnBody, ""},
    };
    for (const Case& testCase : cases) {
        HookListener listener(socketPath(), testCase.reply);
        ASSERT_TRUE(listener.isListening());
        const BridgeProcess::Outcome outcome = bridge(testCase.arguments, testCase.input).run();
        EXPECT_EQ(outcome.exitStatus, 0) << testCase.name;
        // Compared byte for byte, so even an added line break would fail.
        EXPECT_EQ(outcome.standardOutput, testCase.expected) << testCase.name;
        EXPECT_EQ(outcome.standardError, "") << testCase.name;
        // One request is expected also where nothing is printed: events that do not wait and asks
        // that were dropped are still sent to the app.
        EXPECT_EQ(listener.finish().size(), 1u) << testCase.name;
    }
}

// No --source is given, so the source has to come from the programs above the bridge. A copy of
// the shell under the name gemini is put there as the bridge's parent, and both the reply's form
// and the _source member show whether it was recognised.
TEST_F(HookMode, recognisesGeminiFromTheProcessChain) {
    // The hook runs under a program whose executable is named like the agent's.
    const std::string gemini = home.file("bin/gemini");
    // copy_file does not create missing folders, so bin has to exist first.
    std::filesystem::create_directories(home.file("bin"));
    std::filesystem::copy_file("/bin/sh", gemini);
    HookListener listener(socketPath(), allowBody);
    BridgeProcess process = bridge({}, R"({"hook_event_name":"BeforeTool","session_id":"g"})");
    // The shell takes the first word after the script as $0, so the script can run the bridge
    // without having its path written in. The exit after it matters: some shells replace
    // themselves with the last command of a script, and the process named gemini would then be
    // gone from the chain.
    process.arguments = {"-c", "\"$0\" --event BeforeTool; exit 0", TORVEL_BRIDGE_BINARY};
    process.executable = gemini;
    const BridgeProcess::Outcome outcome = process.run();
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.standardOutput, R"({"decision":"allow"})");
    const std::vector<std::string> requests = listener.finish();
    ASSERT_EQ(requests.size(), 1u);
    const JSON request = parsed(requests.front());
    EXPECT_EQ(request.value("_source", JSON()), "gemini") << requests.front();
    // Expected here, where the command line names no source, and required to be absent from the
    // Claude request above, which does name one.
    EXPECT_EQ(request.value("_via_plugin", JSON()), true) << requests.front();
    EXPECT_FALSE(request.contains("_claude_config_dir")) << requests.front();
}

// The made-up id joins the source, "-ppid-" and the id of the bridge's parent, here the test
// process: if that is 4242, codex gives codex-ppid-4242. A source that is a single space, or none
// at all, gives no id, and the event is dropped without a request.
TEST_F(HookMode, makesUpASessionIdFromTheSourceAndTheAgentProcess) {
    {
        HookListener listener(socketPath(), "{}");
        const BridgeProcess::Outcome outcome = bridge({"--source", "codex"}, R"({"hook_event_name":"Stop"})").run();
        expectSilentSuccess(outcome, "codex");
        const std::vector<std::string> requests = listener.finish();
        ASSERT_EQ(requests.size(), 1u);
        const std::string expected = "codex-ppid-" + std::to_string(::getpid());
        EXPECT_EQ(parsed(requests.front()).value("session_id", JSON()), expected);
        // The line break at the end of the searched text fixes where the id ends; without it
        // codex-ppid-42 would also be found in codex-ppid-4242.
        EXPECT_NE(log().find("session_id missing, generated fallback id: " + expected + "\n"), std::string::npos)
            << log();
    }
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--source", " "}, {"--event", "Stop"}}) {
        HookListener listener(socketPath(), "{}");
        const BridgeProcess::Outcome outcome = bridge(arguments, R"({"hook_event_name":"Stop"})").run();
        expectSilentSuccess(outcome, arguments.front());
        EXPECT_TRUE(listener.finish().empty()) << arguments.front();
    }
    EXPECT_NE(log().find("no session_id, dropping"), std::string::npos) << log();
}

// The input is a permission request that hook mode would send and answer, so an empty request list
// shows that the option took over the run. It stands first in one case and last in the other,
// because its place must not matter.
TEST_F(HookMode, handsTheRunToTheStatusLineModeWhereverItsOptionStands) {
    const std::string permission = R"({"hook_event_name":"PermissionRequest","session_id":"s"})";
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--statusline", "--source", "claude", "--event", "PermissionRequest"},
             {"--source", "claude", "--event", "PermissionRequest", "--statusline"}}) {
        HookListener listener(socketPath(), allowBody);
        const BridgeProcess::Outcome outcome = bridge(arguments, permission).run();
        EXPECT_EQ(outcome.exitStatus, 0) << arguments.front();
        // The status line may print text of its own, so the check looks for the marker of the
        // app's reply and not for empty output.
        EXPECT_EQ(outcome.standardOutput.find("hookSpecificOutput"), std::string::npos) << outcome.standardOutput;
        EXPECT_TRUE(listener.finish().empty()) << "the status line never talks to the app";
    }
}

// The listener is up at the usual path in each case. Where a case points the bridge elsewhere, the
// empty request list also shows that it does not fall back to the usual path.
TEST_F(HookMode, endsEarlyWithoutSendingOrPrinting) {
    // One byte over the limit that the log message names. The file name fills what the folder
    // leaves: with a home path of 30 bytes it has 104 - 30 - 1 = 73 letters, the 1 being the
    // slash. The home path must be shorter than 103 bytes; the subtraction is unsigned and wraps
    // beyond that.
    const std::string padded = home.file(std::string(104 - home.path().size() - 1, 'p'));
    // Holds as long as home.file() joins the two parts with exactly one slash and nothing else.
    ASSERT_EQ(padded.size(), 104u);
    struct Case {
        const char* name;
        // A function and not a finished string, because some cases must first create a file or
        // folder. It is called in the loop, once the listener is up and the old log is gone.
        std::function<std::string()> prepare;   // gives the socket path
        std::map<std::string, std::string> environment;
        std::string logged;   // expected in the debug log; empty: the log must stay empty
    };
    const std::vector<Case> cases = {
        {"TORVEL_SKIP even when empty", [&] { return socketPath(); }, {{"TORVEL_SKIP", ""}}, ""},
        {"a path one byte too long", [&] { return padded; }, {},
         "TORVEL_SOCKET_PATH is 104 bytes; sun_path holds 103"},
        {"nothing at the path", [&] { return home.file("missing.sock"); }, {}, ""},
        {"a regular file at the path", [&] { return home.write("file.sock", ""); }, {}, ""},
        {"a folder at the path", [&] {
             std::filesystem::create_directories(home.file("folder.sock"));
             return home.file("folder.sock");
         }, {}, ""},
    };
    for (const Case& testCase : cases) {
        HookListener listener(socketPath(), allowBody);
        // The cases share one log, so an earlier line has to go before an empty log can mean
        // anything. remove() just returns false when there is no file yet.
        std::filesystem::remove(logPath());
        BridgeProcess process = bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest",)"
                                                               R"("session_id":"s"})");
        process.environment["TORVEL_SOCKET_PATH"] = testCase.prepare();
        for (const auto& [name, value] : testCase.environment) process.environment[name] = value;
        // These checks come before standard input is read: a hook that never closes it is not waited for.
        process.holdInputOpen = true;
        const BridgeProcess::Outcome outcome = process.run();
        expectSilentSuccess(outcome, testCase.name);
        // Below the 4.5 seconds that the test of open standard input expects as the shortest wait,
        // so a run that had waited for its input would fail here.
        EXPECT_LT(outcome.seconds, 3.0) << testCase.name;
        EXPECT_TRUE(listener.finish().empty()) << testCase.name;
        if (testCase.logged.empty()) {
            EXPECT_EQ(log(), "") << testCase.name;
        } else {
            // The "] " closes the line's stamp and the line break ends the line, so the message
            // must be the whole text between them.
            EXPECT_NE(log().find("] " + testCase.logged + "\n"), std::string::npos) << testCase.name << ": " << log();
        }
    }
}

// The counterpart of the 104 bytes refused above: with a home path of 30 bytes the name has 103 -
// 30 - 1 = 72 letters, and the exchange must go through. The second block gives the bridge a
// symbolic link, so the check for a socket has to look at the link's target and not at the link.
TEST_F(HookMode, connectsThroughTheLongestPathAndThroughALink) {
    const std::string longest = home.file(std::string(103 - home.path().size() - 1, 'q'));
    ASSERT_EQ(longest.size(), 103u);
    {
        HookListener listener(longest, allowBody);
        ASSERT_TRUE(listener.isListening());
        BridgeProcess process = bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest",)"
                                                               R"("session_id":"s"})");
        process.environment["TORVEL_SOCKET_PATH"] = longest;
        EXPECT_EQ(process.run().standardOutput, allowBody);
        EXPECT_EQ(listener.finish().size(), 1u);
    }
    {
        HookListener listener(socketPath(), allowBody);
        std::filesystem::create_symlink(socketPath(), home.file("link.sock"));
        BridgeProcess process = bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest",)"
                                                               R"("session_id":"s"})");
        process.environment["TORVEL_SOCKET_PATH"] = home.file("link.sock");
        EXPECT_EQ(process.run().standardOutput, allowBody);
        EXPECT_EQ(listener.finish().size(), 1u);
    }
}

// The file is a real socket, so the failure comes from the connect itself and is logged. A missing
// file, a regular file or a folder at the path leaves the log empty in the test above.
TEST_F(HookMode, logsAFailedConnectToASocketNobodyListensOn) {
    makeStaleSocket(socketPath());
    const BridgeProcess::Outcome outcome =
        bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest","session_id":"s"})").run();
    expectSilentSuccess(outcome, "stale socket");
    EXPECT_NE(log().find("] socket connect failed\n"), std::string::npos) << log();
}

// Changes the owner of the file alone. The listener still runs as the test's own user, so a
// refusal can come from the check of the file and not from the check of the peer.
TEST_F(HookMode, refusesASocketFileOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a socket file to another user needs root";
    HookListener listener(socketPath(), allowBody);
    ASSERT_EQ(::chown(socketPath().c_str(), nobody, nobody), 0);
    BridgeProcess process =
        bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest","session_id":"s"})");
    // With the input held open, the short run time below shows that the owner check comes before
    // standard input is read.
    process.holdInputOpen = true;
    const BridgeProcess::Outcome outcome = process.run();
    expectSilentSuccess(outcome, "foreign socket");
    EXPECT_LT(outcome.seconds, 3.0);
    EXPECT_TRUE(listener.finish().empty());
    EXPECT_NE(log().find("socket is owned by uid 65534"), std::string::npos) << log();
}

// The forked listener reports through a pipe in single letters: L once it listens, then 0 or X for
// whether any bytes came. The bridge runs between the parent's two reads.
TEST_F(HookMode, sendsNothingToAListenerOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "a listener of another user needs root";
    // The listener runs as nobody in a folder it may write; the socket file is then handed back to
    // us, so only the peer check can tell.
    ::chmod(home.path().c_str(), 0777);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const std::string path = socketPath();
    // The child has to leave through _exit on each path. Returning would carry on with the rest of
    // the test run in a second process, and exit would run handlers that belong to the parent.
    const pid_t listener = ::fork();
    if (listener == 0) {
        ::close(report[0]);
        // The group goes first: once the user id is given up, the process no longer has the right
        // to change its group.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(1);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 4) != 0) {
            ::_exit(2);
        }
        (void)::write(report[1], "L", 1);
        // The user behind a socket can be asked for only once it is connected, so the bridge still
        // connects and accept returns. What counts is whether anything comes through.
        const int connection = ::accept(socket, nullptr, nullptr);
        long total = 0;
        char buffer[4096];
        // Ends when the bridge closes its side. The verdict is written after that, so it covers
        // the whole connection.
        for (ssize_t count; (count = ::read(connection, buffer, sizeof buffer)) > 0;) total += count;
        (void)::write(report[1], total == 0 ? "0" : "X", 1);
        ::_exit(0);
    }
    ::close(report[1]);
    char state = 0;
    // Waits until the child listens. If the child fails to change its user or to bind, it exits,
    // the pipe closes and read gives 0 instead of 1, which ends the test here instead of hanging.
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    ASSERT_EQ(state, 'L');
    // Must come after the L, because the socket file does not exist until the child has bound it.
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);

    const BridgeProcess::Outcome outcome =
        bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest","session_id":"s"})").run();
    expectSilentSuccess(outcome, "foreign peer");
    ASSERT_EQ(::read(report[0], &state, 1), 1);
    EXPECT_EQ(state, '0') << "the other user's listener received bytes";
    ::close(report[0]);
    int status = 0;
    ::waitpid(listener, &status, 0);
    EXPECT_NE(log().find("socket peer runs as uid 65534"), std::string::npos) << log();
}

// The command line supplies a source and an event name, with which even a bare object would make a
// request that can be sent. A case that sends nothing therefore shows that its input was refused
// as a whole.
TEST_F(HookMode, neverPrintsAnythingButTheAgentsReplyWhateverTheInput) {
    const std::string tenMiB(10 * 1024 * 1024, 'x');
    std::string deep;
    // Gives 600 nested objects, closed below by as many braces, so the text is valid JSON and its
    // depth is the one reason to refuse it. The normalizer's tests still accept a payload of 512
    // levels.
    for (int level = 0; level < 600; ++level) deep += R"({"a":)";
    deep += "1" + std::string(600, '}');
    struct Case {
        const char* name;
        std::string input;
        // Drives both checks in the loop: true wants the allow body and one request, false wants
        // neither.
        bool sent;
    };
    // The last input starts with 67108865 spaces, one more than 64 MiB, followed by a valid
    // object. JSON permits leading spaces, so it is the size that has it refused. The two 10 MiB
    // cases show that such a size is no obstacle in itself: the same bulk goes through inside a
    // valid object.
    const std::vector<Case> cases = {
        {"not JSON", "hook_event_name=PermissionRequest", false},
        {"a JSON array", R"([{"hook_event_name":"PermissionRequest","session_id":"s"}])", false},
        {"empty", "", false},
        {"cut short", R"({"hook_event_name":"PermissionRequest","session_id":)", false},
        {"invalid UTF-8", "{\"hook_event_name\":\"PermissionRequest\",\"session_id\":\"\xff\"}", false},
        {"nested too deep", deep, false},
        {"10 MiB of noise", tenMiB, false},
        {"10 MiB of JSON", R"({"hook_event_name":"PermissionRequest","session_id":"s","blob":")" + tenMiB + "\"}",
         true},
        {"more than 64 MiB", std::string(64 * 1024 * 1024 + 1, ' ') + R"({"session_id":"s"})", false},
    };
    for (const Case& testCase : cases) {
        HookListener listener(socketPath(), allowBody);
        const BridgeProcess::Outcome outcome = bridge({"--source", "claude", "--event", "PermissionRequest"},
                                                      testCase.input).run();
        EXPECT_EQ(outcome.exitStatus, 0) << testCase.name;
        EXPECT_EQ(outcome.standardError, "") << testCase.name;
        EXPECT_EQ(outcome.standardOutput, testCase.sent ? allowBody : "") << testCase.name;
        const std::vector<std::string> requests = listener.finish();
        EXPECT_EQ(requests.size(), testCase.sent ? 1u : 0u) << testCase.name;
    }
}

// The input stops in the middle of an object while its writing end stays open, so the bridge gets
// no end of file and has to stop waiting by its own clock.
TEST_F(HookMode, givesUpOnStandardInputThatStaysOpen) {
    HookListener listener(socketPath(), allowBody);
    BridgeProcess process = bridge({"--source", "claude"}, R"({"hook_event_name":"PermissionRequest",)");
    process.holdInputOpen = true;
    const BridgeProcess::Outcome outcome = process.run();
    expectSilentSuccess(outcome, "open stdin");
    // The lower bound shows that the bridge does give slow input some time, the upper one that it
    // gives up. The gap between them leaves room for process start and a loaded machine.
    EXPECT_GE(outcome.seconds, 4.5);
    EXPECT_LT(outcome.seconds, 8.0);
    EXPECT_TRUE(listener.finish().empty());
}

// The order of the two runs matters: the run with the log off comes first, since the check that no
// log file exists would fail once the other run had written one.
TEST_F(HookMode, writesTheDebugLogOnlyWhenAskedTo) {
    const std::string input = R"({"hook_event_name":"Stop","session_id":"s-9"})";
    {
        HookListener listener(socketPath(), "{}");
        BridgeProcess process = bridge({"--source", "claude"}, input);
        // The variable stays set, so the test shows that its value is read and not just its
        // presence.
        process.environment["TORVEL_DEBUG"] = "off";
        expectSilentSuccess(process.run(), "log off");
        EXPECT_EQ(listener.finish().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(logPath()));
    }
    HookListener listener(socketPath(), "{}");
    expectSilentSuccess(bridge({"--source", "claude"}, input).run(), "log on");
    EXPECT_EQ(listener.finish().size(), 1u);
    // The input here is 45 bytes long, and both log lines must give that number. The second line
    // thus counts what was read from standard input, not the request, which carries added members.
    const std::string count = std::to_string(input.size());
    std::vector<std::string> messages;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);) {
        // Cuts off the bracketed stamp, which differs from run to run: "[...] text" leaves "text",
        // the 2 being the length of "] ".
        const std::size_t stamp = line.find("] ");
        ASSERT_EQ(line.front(), '[') << line;
        ASSERT_NE(stamp, std::string::npos) << line;
        messages.push_back(line.substr(stamp + 2));
    }
    // Compares the whole list, so an extra line fails as much as a missing one, and the order
    // counts too.
    EXPECT_EQ(messages, (std::vector<std::string>{"stdin read: " + count + " bytes",
                                                  "event=Stop normalized=Stop session=s-9 bytes=" + count +
                                                      " permission=false question=false"}));
    struct stat facts {};
    ASSERT_EQ(::stat(logPath().c_str(), &facts), 0);
    // The mask drops the file type and keeps the permission bits along with set-user, set-group
    // and sticky. 0600 lets the owner read and write the log and gives others nothing.
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
}
