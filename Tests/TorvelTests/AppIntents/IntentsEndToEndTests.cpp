/*
 * Runs the built app as a separate process and checks what an outside script sees of it. Each test
 * prepares settings and a shell command in a temporary home, launches the app, feeds it agent
 * events through the bridge program, then asks over the bus or with the app's own command line.
 * The processes share one environment, which is how they find the same socket, bus and home.
 * Events arrive asynchronously, so expected results are polled for, and effects of the shell
 * command are read from files it leaves in the home folder.
 */
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include "Support/BridgeRun.h"
#include "Support/PrivateSessionBus.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#if defined(TORVEL_APP_BINARY) && defined(TORVEL_BRIDGE_BINARY)

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::ProgramRun;
using testing::waitFor;

// The real app on a private session bus, in a fresh home, with agents' events from the real bridge,
// asked as a script would: gdbus and `Torvel intents`.
class IntentsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        for (const char* sub : {"home", "config/torvel/commands", "runtime"}) {
            std::filesystem::create_directories(folder + "/" + sub);
        }
        // Restricted to the owner, as the XDG standard demands of a runtime directory. The
        // commands folder gets the same treatment.
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        std::filesystem::permissions(folder + "/config/torvel/commands", std::filesystem::perms::owner_all);
        ASSERT_TRUE(bus.isReady());
        // No first-run or What's New window over the panel.
        setting(UserDefaults::Value(true), "onboarding_v11_seen");
        setting(UserDefaults::Value(std::string("999.0")), "whats_new_settled_version");
    }

    // Writes straight to the settings file from this process. The tests do so only while the app
    // is not running, so a launch starts from these values.
    void setting(UserDefaults::Value value, std::string_view key) const {
        UserDefaults::atFilePath(folder + "/config/torvel/es.mirelund.skerrow.json")->set(std::move(value), key);
    }

    // Installs an executable script and makes it the one to run when an agent needs the user. The
    // setting holds the file's name, not its path, and a later call points it at the newer script.
    void command(const std::string& name, const std::string& body) const {
        const std::string path = folder + "/config/torvel/commands/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0700);
        setting(UserDefaults::Value(true), "runShortcutOnNeedsYou");
        setting(UserDefaults::Value(name), "runShortcutIdentifier");
    }

    // Given to the app, the bridge and the command-line runs alike. If one of them had other
    // values it would look for a different socket or bus and never meet the rest.
    std::map<std::string, std::string> environment() const {
        return {{"HOME", folder + "/home"},
                {"XDG_CONFIG_HOME", folder + "/config"},
                {"XDG_RUNTIME_DIR", folder + "/runtime"},
                {"TORVEL_SOCKET_PATH", socketPath},
                {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"LANG", "C.UTF-8"},
                {"PATH", "/usr/bin:/bin"},
                {"TORVEL_LOG_STDERR", "1"}};
    }

    void launch() {
        app = std::make_unique<ProgramRun>(std::vector<std::string>{TORVEL_APP_BINARY}, environment(), folder + "/app.log");
        ASSERT_TRUE(app->started());
        // The socket and the bus object are awaited separately, because the tests use both: events
        // come in through the first and questions through the second.
        ASSERT_TRUE(waitFor([&] { return std::filesystem::is_socket(socketPath); }, 60)) << log();
        ASSERT_TRUE(waitFor([&] { return run({"/usr/bin/gdbus", "introspect", "--address", bus.address(), "--dest",
                                              "es.mirelund.skerrow", "--object-path", "/es/mirelund/skerrow/Intents"})
                                             .exitStatus == 0; },
                            30))
            << log();
    }

    // Does nothing without a running app, so TearDown can follow a test that has already quit. The
    // app must end by itself after SIGTERM within 30 seconds.
    void quit() {
        if (!app) return;
        app->signal(SIGTERM);
        EXPECT_TRUE(app->ends(30)) << log();
        app.reset();
    }
    void TearDown() override { quit(); }

    // The first argument is the program, so the list must not be empty.
    CommandResult run(std::vector<std::string> arguments, double seconds = 30) const {
        CommandRequest request;
        request.executable = arguments.front();
        request.arguments.assign(arguments.begin() + 1, arguments.end());
        request.environment = environment();
        request.timeLimit = seconds;
        return CommandRunner().run(request);
    }
    // Starts the app's binary a second time as a client; it needs the app from launch() to be
    // running to get an answer.
    CommandResult intents(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {TORVEL_APP_BINARY, "intents"});
        return run(std::move(arguments));
    }
    CommandResult countNeedsYou(const std::string& state = "needsYou") const {
        return run({"/usr/bin/gdbus", "call", "--address", bus.address(), "--dest", "es.mirelund.skerrow",
                    "--object-path", "/es/mirelund/skerrow/Intents", "--method",
                    "es.mirelund.skerrow.Intents1.CountAgents", state});
    }

    // An event through the real bridge; a permission request stays held until the app answers.
    BridgeRun& send(const std::string& json) {
        std::map<std::string, std::string> agent = environment();
        // The run is kept until the fixture is destroyed, so a held permission request stays open
        // during the test. Holding it by pointer keeps the returned reference valid when the
        // vector grows.
        bridges.push_back(std::make_unique<BridgeRun>(agent, json));
        return *bridges.back();
    }
    // The values are pasted into the JSON without escaping, so they must not contain quotes or
    // backslashes. The session also names the working folder: "asking" gives "/w/asking".
    static std::string permissionRequest(const std::string& session, const std::string& command = "make test") {
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + session +
               R"(","tool_name":"Bash","tool_input":{"command":")" + command + R"("},"cwd":"/w/)" + session + R"("})";
    }
    static std::string preToolUse(const std::string& session) {
        return R"({"hook_event_name":"PreToolUse","session_id":")" + session +
               R"(","tool_name":"Bash","tool_input":{"command":"ls"},"cwd":"/w/)" + session + R"("})";
    }

    // A file that does not exist reads as empty text, which lets a test poll before the command
    // has written anything.
    std::string file(const std::string& name) const {
        std::ifstream in(folder + "/home/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string log() const {
        std::ifstream in(folder + "/app.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The order of these members matters: the folder path, socket path and bus are each built from
    // what stands above them. Destruction runs backwards, so bridges and app go before the bus,
    // and the folder goes last.
    torvel::testing::TemporaryFolder temporary{"torvel-intents"};
    std::string folder = temporary.path();
    std::string socketPath = folder + "/hook.sock";
    torvel::testing::PrivateSessionBus bus{folder + "/bus"};
    std::unique_ptr<ProgramRun> app;
    std::vector<std::unique_ptr<BridgeRun>> bridges;
};

TEST_F(IntentsEndToEnd, countsOverTheBusAndTheCommandLineAndRunsTheNeedsYouCommandOnce) {
    command("notify", "cat >> \"$HOME/out\"");
    launch();
    send(permissionRequest("asking"));
    // This event is not held for an answer, so its bridge is expected to end by itself. Waiting
    // for that means the event has been handed over before the counts are polled.
    ProgramRun working({TORVEL_BRIDGE_BINARY, "--source", "claude"}, environment(), folder + "/bridge.log",
                       preToolUse("working"));
    ASSERT_TRUE(working.ends(30));

    std::string counted;
    ASSERT_TRUE(waitFor([&] {
        counted = countNeedsYou().standardOutput;
        return counted.find("int64 1, '1 agent needs you', [('Working', int64 1)]") != std::string::npos;
    }, 30)) << counted << log();

    // The first line of output is the bare number, for scripts, and the breakdown by state follows
    // it.
    const CommandResult working1 = intents({"count", "working"});
    EXPECT_EQ(working1.exitStatus, 0) << working1.standardError;
    EXPECT_EQ(working1.standardOutput.substr(0, working1.standardOutput.find('\n')), "1");
    EXPECT_NE(working1.standardOutput.find("Working: 1\n"), std::string::npos) << working1.standardOutput;

    const CommandResult invalid = countNeedsYou("needsyou");
    EXPECT_NE(invalid.exitStatus, 0);
    EXPECT_NE(invalid.standardError.find("org.freedesktop.DBus.Error.InvalidArgs"), std::string::npos)
        << invalid.standardError;

    const CommandResult listed = intents({"list"});
    EXPECT_EQ(listed.exitStatus, 0);
    // One line is printed for each session, so two line ends mean the asking and the working card.
    EXPECT_EQ(std::count(listed.standardOutput.begin(), listed.standardOutput.end(), '\n'), 2) << listed.standardOutput;
    EXPECT_NE(listed.standardOutput.find("\"state\":\"needsYou\""), std::string::npos) << listed.standardOutput;
    const CommandResult ended = intents({"open", "s1.AAAAAAAAAAAAAAAAAAAAAA"});
    EXPECT_EQ(ended.exitStatus, 1);
    EXPECT_NE(ended.standardError.find("That session has ended\n"), std::string::npos) << ended.standardError;
    // The exit status separates the kinds of failure: 64 for an unknown state or verb, 1 above for
    // a session that cannot be opened, and 69 below when no app is running.
    EXPECT_EQ(intents({"count", "everything"}).exitStatus, 64);
    EXPECT_EQ(intents({"fly"}).exitStatus, 64);
    const CommandResult help = intents({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.standardOutput.find("Count Agents"), std::string::npos);

    // The needs-you command ran once for the card, after its grace second.
    EXPECT_TRUE(waitFor([&] { return file("out") == "Claude needs you"; }, 5)) << file("out") << log();
    // The script appends, so a second run would leave "Claude needs youClaude needs you" and break
    // the equality. The wait is meant to run out, which costs its full 2.5 seconds.
    send(permissionRequest("asking", "make lint"));
    EXPECT_FALSE(waitFor([&] { return file("out") != "Claude needs you"; }, 2.5)) << "a second ask on the same card";

    quit();
    const CommandResult notRunning = intents({"count"});
    EXPECT_EQ(notRunning.exitStatus, 69);
    EXPECT_NE(notRunning.standardError.find("Skerrow is not running.\n"), std::string::npos) << notRunning.standardError;
}

TEST_F(IntentsEndToEnd, quietHoursRunNothingAndAQuitInterruptsTheRunInFlight) {
    command("notify", "cat >> \"$HOME/out\"");
    setting(UserDefaults::Value(true), "quietHoursEnabled");
    setting(UserDefaults::Value(0), "quietHoursStart");
    setting(UserDefaults::Value(1439), "quietHoursEnd");
    launch();
    // Asked before any event is sent: having nothing to open is a normal answer with status 0, not
    // an error.
    const CommandResult nothing = intents({"next"});
    EXPECT_EQ(nothing.exitStatus, 0) << nothing.standardError;
    EXPECT_EQ(nothing.standardOutput, "Nothing needs you right now\n");
    send(permissionRequest("quiet"));
    // Waits until the request has been counted. Otherwise an empty output file could just mean
    // that the event had not arrived yet.
    ASSERT_TRUE(waitFor([&] { return countNeedsYou().standardOutput.find("int64 1,") != std::string::npos; }, 30));
    EXPECT_FALSE(waitFor([&] { return !file("out").empty(); }, 2.5)) << "muted";
    quit();

    // The trap is set before "started" is written, so once that file appears an interrupt is sure
    // to be caught. The short sleeps matter because a shell runs a trap only between commands.
    command("waits", "trap 'echo INT > \"$HOME/int\"; exit 0' INT; echo started > \"$HOME/started\"; "
                     "while :; do sleep 0.1; done");
    setting(UserDefaults::Value(false), "quietHoursEnabled");
    launch();
    send(permissionRequest("waiting"));
    ASSERT_TRUE(waitFor([&] { return file("started") == "started\n"; }, 30)) << log();
    quit();
    // Polled, because the script leaves its mark from its own process, which may finish a little
    // after the app has gone.
    EXPECT_TRUE(waitFor([&] { return file("int") == "INT\n"; }, 5)) << log();
}

} // namespace
} // namespace torvel

#endif
