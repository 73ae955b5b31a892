/*
 * Runs the real bridge program against a hook server and a store living in the test process, and
 * is built only when the bridge's path is defined. Session data reaches the store in two ways: a
 * fake `claude` prints a list that the census turns into cards, and hook payloads travel through
 * the bridge to the server. The tests check that both ways meet on one card, that a child run
 * becomes a task on its parent's card, and that reserved payload fields are dropped. Waiting is
 * done by running the event loop until a condition holds or a time limit passes.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "Support/ExecVectors.h"
#include "Torvel/Claude/ClaudeAgentListCaption.h"
#include "Torvel/Claude/SystemClaudeAgentListProbe.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::runEventLoopUntil;

// A file that does not exist reads as an empty string, so a comparison fails instead of throwing.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A live process that stands for the Claude Code session the list names.
struct SleepingProcess {
    // The fork happens in this initialiser, so parent and child both enter the constructor body;
    // the child sees pid 0 and becomes `sleep`.
    pid_t pid = ::fork();
    SleepingProcess() {
        if (pid == 0) {
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // SIGKILL cannot be caught, so the wait ends promptly, and it reaps the child so that no
    // zombie is left.
    ~SleepingProcess() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// A script run in a process group of its own, killed with its children at the end.
struct ScriptProcess {
    pid_t pid = -1;
    ScriptProcess(const std::string& interpreter, const std::string& script,
                  const std::map<std::string, std::string>& environment) {
        // Built before the fork, so the child allocates nothing between fork and execve.
        const testing::ExecVectors command({interpreter, script}, environment);
        // Parent and child both call setpgid, so the group exists whichever of them runs first;
        // the destructor relies on it.
        pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
        ::setpgid(pid, pid);
    }
    // The negative pid signals the whole group, which includes the commands and the background
    // child the script started. Only the group leader is this process's child, so only it is
    // waited for.
    ~ScriptProcess() {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// The real bridge, hook server and store, with a fake `claude` first on PATH that logs how it was
// run and prints the agent list the test wrote.
class ClaudeAgentListWithBridge : public ::testing::Test {
protected:
    // Folders, the fake program and the environment variables must be in place before the server
    // and the probe are set up, since the census later works from them.
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        profile = environment.file("home") + "/.claude";
        std::filesystem::create_directories(profile);
        ::chmod(profile.c_str(), 0700);
        ClaudeConfigPaths::invalidateCache();

        const std::string bin = environment.file("bin");
        std::filesystem::create_directories(bin);
        // Each run appends one line of arguments, config folder and working directory, then prints
        // the list file as it is at that moment.
        std::ofstream(bin + "/claude") << "#!/bin/sh\necho \"$*|$CLAUDE_CONFIG_DIR|$(pwd)\" >> '" << logPath()
                                       << "'\ncat '" << listPath() << "'\n";
        ::chmod((bin + "/claude").c_str(), 0755);
        // The configured folder and the hooks' folder: the session's own profile.
        const char* configured = std::getenv("CLAUDE_CONFIG_DIR");
        // An unset variable is kept apart from an empty one, so that TearDown can unset it again.
        savedConfigDir = configured ? std::optional<std::string>(configured) : std::nullopt;
        ::setenv("CLAUDE_CONFIG_DIR", profile.c_str(), 1);
        // The variable has just changed, so paths cached before this point must be dropped.
        ClaudeConfigPaths::invalidateCache();
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);

        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
        store.claudeAgentListCards().claudeSourceIsEnabled = [] { return true; };
        auto probe = std::make_shared<SystemClaudeAgentListProbe>();
        // This PATH leaves out the fake's folder but still holds what the script itself calls,
        // namely `cat`.
        probe->environment = {{"PATH", "/usr/bin:/bin"}};
        store.claudeAgentListCards().census().claudeAgentListProbe = probe;
        // With no live profiles reported, Claude processes that happen to run on the machine do
        // not add theirs to the census.
        store.claudeAgentListCards().census().claudeAgentListLiveProfilesReader = [] { return std::set<std::string>{}; };
    }
    // Discovery stops before the environment is put back, and the path cache is dropped last, so
    // the next test does not read this one's folder.
    void TearDown() override {
        store.claudeAgentListCards().stopClaudeAgentListDiscovery();
        ::setenv("PATH", savedPath.c_str(), 1);
        if (savedConfigDir) ::setenv("CLAUDE_CONFIG_DIR", savedConfigDir->c_str(), 1);
        else ::unsetenv("CLAUDE_CONFIG_DIR");
        ClaudeConfigPaths::invalidateCache();
    }

    std::string logPath() const { return environment.file("claude.log"); }
    std::string listPath() const { return environment.file("list.json"); }

    // Sends one payload through a bridge process and waits up to 10 seconds for it to finish. The
    // server shares this process, so the event loop has to run meanwhile. The config folder marks
    // the hook as coming from the listed session's profile.
    void runHook(const std::string& payload) {
        std::map<std::string, std::string> hookEnvironment = environment.bridgeEnvironment();
        hookEnvironment["CLAUDE_CONFIG_DIR"] = profile;
        BridgeRun bridge(hookEnvironment, payload);
        EXPECT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10)) << payload;
    }

    HookServerTestEnvironment environment;
    // Declared before the server, so the store is destroyed after the server that was built on it.
    testing::OwnedStore owned = testing::makeStore();
    StoreCore& store = *owned;
    std::unique_ptr<HookServer> server;
    std::string profile;
    std::string savedPath;
    std::optional<std::string> savedConfigDir;
};

TEST_F(ClaudeAgentListWithBridge, aListedSessionShowsAsACardAndItsLaterHookLandsOnIt) {
    SleepingProcess parent;
    const std::optional<TimePoint> started = getProcessStartTime(parent.pid);
    ASSERT_TRUE(started);
    // The fraction of a second is cut before scaling: a start of 1000.75 s is written as 1000000
    // ms.
    const long long startedMs = static_cast<long long>(secondsSince1970(*started)) * 1000;
    std::ofstream(listPath()) << R"([{"sessionId":"s-1","cwd":"/srv/w","name":"Fix the bug","status":"waiting","pid":)"
                              << parent.pid << R"(,"startedAt":)" << startedMs << "}]";

    // The list file must be complete by now, because the fake prints it as soon as the census runs
    // it.
    store.claudeAgentListCards().census().startClaudeAgentListDiscovery();
    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().size() == 1; }, 10));
    // Comparing the whole log also shows that the fake has run just once so far, from the root
    // folder.
    EXPECT_EQ(fileText(logPath()), "agents --json|" + profile + "|/\n");
    EXPECT_TRUE(runEventLoopUntil([&] { return store.claudeAgentListCards().claudeCensusFirstFlightLanded(); }, 10));

    const auto& [key, card] = *store.sessionMap().begin();
    EXPECT_EQ(card.displayTitle(key, std::nullopt), "Fix the bug");
    EXPECT_EQ(card.status, AgentActivity::needsInput);
    EXPECT_EQ(ClaudeAgentListCaption::line(card, textLookupIn("en")), "Check Claude Code");
    // A listed "waiting" status only marks the card; no permission or question is queued that
    // could be answered here.
    EXPECT_TRUE(store.permissions().empty());
    EXPECT_TRUE(store.questions().empty());
    // A copy, because `key` refers into the session map, which the hook is about to change.
    const std::string listedKey = key;

    // The hook names the session id from the list, so it must find the existing card and turn it
    // from needing input to working.
    runHook(R"({"hook_event_name":"UserPromptSubmit","session_id":"s-1","cwd":"/srv/w","prompt":"go on"})");
    ASSERT_EQ(store.sessionMap().size(), 1u);
    EXPECT_EQ(store.sessionMap().begin()->first, listedKey);
    EXPECT_EQ(store.sessionMap().at(listedKey).status, AgentActivity::working);
}

// Files whose names begin with `go` release the scripts one step at a time: "-prompt" lets the
// parent send its hook, "-child" lets it start the child, and "-stop" lets the child report its
// end. Each step is checked in the store before the next one is released.
TEST_F(ClaudeAgentListWithBridge, aPrintChildOfTheListedSessionRunsAsATaskOnItsParentsCard) {
    // The session's process sends its hooks through the bridge and, on the test's word, starts a
    // `claude -p` child stamped with its session and pid, which sends its own two hooks.
    const std::string go = environment.file("go"), started = environment.file("child-started");
    const std::string hook = std::string("\"") + TORVEL_BRIDGE_BINARY + "\" --source claude >/dev/null";
    const std::string childBin = environment.file("child-bin");
    std::filesystem::create_directories(childBin);
    // The final sleep keeps the child alive after its Stop hook, so the end of the task is
    // reported by the hook and not by the process exiting.
    std::ofstream(childBin + "/claude")
        << "#!/bin/sh\n"
        << "echo '{\"hook_event_name\":\"SessionStart\",\"session_id\":\"child-1\",\"cwd\":\"/srv/w\"}' | " << hook << "\n"
        << "touch '" << started << "'\n"
        << "while [ ! -e '" << go << "-stop' ]; do sleep 0.05; done\n"
        << "echo '{\"hook_event_name\":\"Stop\",\"session_id\":\"child-1\",\"cwd\":\"/srv/w\"}' | " << hook << "\n"
        << "sleep 60\n";
    ::chmod((childBin + "/claude").c_str(), 0755);
    const std::string parentScript = environment.file("session.sh");
    // `$$` is the shell's own pid. It equals parent.pid because execve keeps the pid of the forked
    // process, so the child's stamp names the listed session.
    std::ofstream(parentScript)
        << "while [ ! -e '" << go << "-prompt' ]; do sleep 0.05; done\n"
        << "echo '{\"hook_event_name\":\"UserPromptSubmit\",\"session_id\":\"s-1\",\"cwd\":\"/srv/w\",\"prompt\":\"go\"}' | "
        << hook << "\n"
        << "while [ ! -e '" << go << "-child' ]; do sleep 0.05; done\n"
        << "CLAUDE_CODE_CHILD_SESSION=1 CLAUDE_CODE_SESSION_ID=s-1 CLAUDE_PID=$$ '" << childBin << "/claude' -p hi &\n"
        << "sleep 60\n";
    std::map<std::string, std::string> hookEnvironment = environment.bridgeEnvironment();
    hookEnvironment["CLAUDE_CONFIG_DIR"] = profile;
    // The session's Claude Code: a copy of the shell installed under its name runs the script, as
    // a shell is never the agent that ran a hook.
    const std::string claudeCode = environment.file("agent-bin/claude");
    std::filesystem::create_directories(environment.file("agent-bin"));
    std::filesystem::copy_file("/bin/sh", claudeCode);
    const ScriptProcess parent(claudeCode, parentScript, hookEnvironment);
    const std::optional<TimePoint> parentStart = getProcessStartTime(parent.pid);
    ASSERT_TRUE(parentStart);
    // The list needs the parent's pid, so it is written after the launch. The parent is still
    // waiting for its "-prompt" file, so no hook can arrive before the list card exists.
    std::ofstream(listPath()) << R"([{"sessionId":"s-1","cwd":"/srv/w","name":"Fix the bug","status":"waiting","pid":)"
                              << parent.pid << R"(,"startedAt":)"
                              << static_cast<long long>(secondsSince1970(*parentStart)) * 1000 << "}]";

    bool childCardSeen = false;
    // Every wait goes through this helper, which looks for a child card at each poll. A card that
    // showed up at one poll and was gone by the end would still be noticed.
    const auto until = [&](const std::function<bool()>& done) {
        return runEventLoopUntil([&] {
            childCardSeen = childCardSeen || store.sessionMap().contains("child-1");
            return done();
        }, 20);
    };
    store.claudeAgentListCards().census().startClaudeAgentListDiscovery();
    ASSERT_TRUE(until([&] { return store.sessionMap().size() == 1; }));
    const std::string key = store.sessionMap().begin()->first;
    EXPECT_EQ(store.sessionMap().at(key).status, AgentActivity::needsInput);

    std::ofstream(go + "-prompt") << "";
    // The hook brings the pid of the process that ran it to the card the list made; at() would
    // throw if the card had moved to another key.
    ASSERT_TRUE(until([&] { return store.sessionMap().at(key).cliPid == parent.pid; }));
    EXPECT_EQ(store.sessionMap().at(key).status, AgentActivity::working);

    std::ofstream(go + "-child") << "";
    ASSERT_TRUE(until([&] { return store.sessionMap().at(key).subagents.contains("child-1"); }));
    EXPECT_EQ(store.sessionMap().at(key).subagents.at("child-1").agentType, "claude -p");
    EXPECT_EQ(store.sessionMap().at(key).subagents.at("child-1").status, AgentActivity::working);
    // The child touches this file only after its SessionStart pipeline has ended, so that bridge
    // run is over before the stop is released.
    ASSERT_TRUE(until([&] { return std::filesystem::exists(started); }));

    std::ofstream(go + "-stop") << "";
    ASSERT_TRUE(until([&] {
        // A finished child may leave the rows or stay with another status, and both count. The
        // contains check comes first because at() throws on a missing key.
        const auto& rows = store.sessionMap().at(key).subagents;
        return !rows.contains("child-1") || rows.at("child-1").status != AgentActivity::working;
    }));
    EXPECT_EQ(store.sessionMap().size(), 1u);
    EXPECT_FALSE(childCardSeen) << "the child never has a card of its own";
    EXPECT_TRUE(store.claudeChildTasks().claudeOrphanChildTasks().empty());
}

// The fields starting with `_folded_child` must not survive from a payload into the stored event,
// while the request itself still gets its permission entry and its card.
TEST_F(ClaudeAgentListWithBridge, aHookPayloadCannotClaimToBeAFoldedChilds) {
    // The test waits for the store and not for the bridge, which is still expecting a decision on
    // the permission request.
    BridgeRun bridge(environment.bridgeEnvironment(),
                     R"({"hook_event_name":"PermissionRequest","session_id":"s-9","tool_name":"Bash",)"
                     R"("_folded_child":true,"_folded_child_session":"c-1","_folded_child_original":{"x":1}})");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    // A reference into the queued entry, so it is read in full before the denial below settles
    // that entry.
    const JSON& raw = store.permissions().front().event.rawJSON;
    EXPECT_FALSE(raw.contains("_folded_child"));
    EXPECT_FALSE(raw.contains("_folded_child_session"));
    EXPECT_FALSE(raw.contains("_folded_child_original"));
    EXPECT_TRUE(store.sessionMap().contains("s-9"));
    // The denial is the answer the bridge is waiting for, so it can finish before the test ends.
    store.denyPermission(store.permissions().front().promptId);
    EXPECT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10));
}

} // namespace
} // namespace torvel

#endif
