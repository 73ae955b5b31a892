#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "Torvel/Liveness/Visibility.h"
#include "Torvel/Persistence/SessionPersistence.h"
#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Support/ExecVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::HookServerTestEnvironment;
using testing::runEventLoopUntil;

// An agent as its hooks see it: a program that runs the real bridge for one event and then lives
// on, so the process the bridge reports as the agent outlives the hook. It runs in a process group
// of its own, which `end` takes down whole.
class AgentProcess {
public:
    // The agent's executable, a shell installed under another name, runs the hook and stays the
    // process that ran it.
    AgentProcess(const std::map<std::string, std::string>& environment, const std::string& payload,
                 const std::string& agentExecutable) {
        const std::string bridge = std::string("'") + TORVEL_BRIDGE_BINARY + "' --source claude";
        // The `exit` keeps the shell from handing its process to the sleep.
        const std::string script = bridge + "; sleep 600; exit";
        const testing::ExecVectors command({agentExecutable, "-c", script}, environment);
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::setsid();
            ::dup2(input[0], STDIN_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execve(command.argv()[0], command.argv(), command.envp());
            ::_exit(127);
        }
        ::close(input[0]);
        [[maybe_unused]] const ssize_t written = ::write(input[1], payload.data(), payload.size());
        ::close(input[1]);
    }
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;
    ~AgentProcess() { end(); }

    void end() {
        if (pid <= 0) return;
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t pid = -1;
};

class LivenessWithBridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        std::filesystem::create_directories(cwd);
        server = std::make_unique<HookServer>(store(), [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    void TearDown() override {
        if (relaunched) store().stopSessionDiscovery();
    }

    std::string payload(const std::string& event, const std::string& sessionId = "agent-1") const {
        return R"({"hook_event_name":")" + event + R"(","session_id":")" + sessionId + R"(","cwd":")" + cwd +
               R"(","prompt":"tidy the parser"})";
    }

    StoreCore& store() { return *owned; }

    bool watched(pid_t pid, const std::string& sessionId = "agent-1") {
        const auto card = store().sessionMap().find(sessionId);
        return card != store().sessionMap().end() && card->second.cliPid == pid &&
               store().livenessPieces().processMonitors.isMonitored(sessionId);
    }

    // A program the bridge knows by no agent's name (here a copy of the shell): it is the agent
    // because it ran the hook.
    std::string plainAgentExecutable() {
        const std::string path = environment.file("agent-bin") + "/my-agent";
        if (!std::filesystem::exists(path)) {
            std::filesystem::create_directories(environment.file("agent-bin"));
            std::filesystem::copy_file("/bin/sh", path);
        }
        return path;
    }

    // Claude Code as it is installed: a versioned executable (here a copy of the shell) started
    // through a link named `claude`, kept outside every search path.
    std::string versionedAgentExecutable() {
        const std::string versions = environment.file("home") + "/.local/share/claude/versions";
        std::filesystem::create_directories(versions);
        std::filesystem::copy_file("/bin/sh", versions + "/2.1.3");
        std::filesystem::create_directories(environment.file("agent-bin"));
        std::filesystem::create_symlink(versions + "/2.1.3", environment.file("agent-bin") + "/claude");
        return environment.file("agent-bin") + "/claude";
    }

    // The saved cards as the file holds them now, by session id.
    std::map<std::string, JSON> savedCards() const {
        std::ifstream in(SessionPersistence::filePath());
        const JSON document = JSON::parse(in, nullptr, false);
        std::map<std::string, JSON> cards;
        if (!document.is_array()) return cards;
        for (const JSON& card : document) cards[card.value("sessionId", "")] = card;
        return cards;
    }

    // The app ends without its quit sequence, as a SIGKILL ends it: what the last debounced save
    // wrote is all that is left. A new store then starts from that file.
    void killAndRelaunch() {
        server.reset();
        owned.reset();
        owned = testing::makeStore([this] { return WallClock::now() + offset; });
        relaunched = true;
        store().startSessionDiscovery();
    }

    std::string censusFile() const { return environment.file("home") + "/.torvel/visibility.json"; }

    HookServerTestEnvironment environment;
    std::string cwd = environment.file("project");
    std::chrono::seconds offset{0};
    testing::OwnedStore owned = testing::makeStore([this] { return WallClock::now() + offset; });
    std::unique_ptr<HookServer> server;
    bool relaunched = false;
};

TEST_F(LivenessWithBridge, aCardLeavesWithinSecondsOfItsAgentsExit) {
    AgentProcess agent(environment.bridgeEnvironment(), payload("UserPromptSubmit"), plainAgentExecutable());
    ASSERT_GT(agent.pid, 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return watched(agent.pid); }, 10)) << "the agent's process is watched";

    const auto killed = std::chrono::steady_clock::now();
    agent.end();
    ASSERT_TRUE(runEventLoopUntil([&] { return !store().sessionMap().contains("agent-1"); }, 8.5));
    EXPECT_GE(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(4900))
        << "the card waits for the exit to be confirmed";
}

TEST_F(LivenessWithBridge, anIdleCardIsSweptRecordedInTheCensusAndBackOnItsNextHook) {
    environment.settings->set(std::int64_t{1}, "sessionTimeout");
    AgentProcess agent(environment.bridgeEnvironment(), payload("SessionStart"), plainAgentExecutable());
    ASSERT_GT(agent.pid, 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return watched(agent.pid); }, 10));
    ASSERT_EQ(store().sessionMap().at("agent-1").status, AgentActivity::idle);

    offset = std::chrono::seconds(90);
    store().cleanupIdleSessions();
    ASSERT_FALSE(store().sessionMap().contains("agent-1")) << "idle past the one-minute timeout";
    EXPECT_TRUE(store().livenessPieces().swept->sweptSessionRecordStands("agent-1")) << "its process still runs";

    store().visibility().writeVisibilityCensus();
    std::ifstream census(censusFile());
    const JSON written = JSON::parse(census, nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["swept"], (JSON{{{"key", "agent-1"}, {"pid", agent.pid}, {"sessionId", "agent-1"}, {"source", "claude"}}}));
    struct stat status {};
    ASSERT_EQ(::stat(censusFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    AgentProcess again(environment.bridgeEnvironment(), payload("UserPromptSubmit"), plainAgentExecutable());
    ASSERT_TRUE(runEventLoopUntil([&] { return store().sessionMap().contains("agent-1"); }, 10)) << "back on its hook";
    EXPECT_FALSE(store().livenessPieces().swept->sweptSessionRecordStands("agent-1"));
}


// The card of a running agent records its process, pid and start time, while the agent runs; a kill
// of the app and a new launch keep it watched, so ten quiet minutes do not sweep it as a card with
// no process, and it leaves when its agent ends. A saved pid that now names another process (the
// same pid under another start time) is not taken for the agent.
TEST_F(LivenessWithBridge, aRunningAgentsCardKeepsItsProcessAcrossAKillAndANewLaunch) {
    struct Case {
        std::string sessionId;
        std::string agentExecutable;
        bool pidReused;
    };
    const std::vector<Case> cases = {
        {"versioned", versionedAgentExecutable(), false},   // found by the agent's executable
        {"plain", plainAgentExecutable(), false},            // no agent's name: the program that ran the hook
        {"reused", plainAgentExecutable(), true},
    };
    std::map<std::string, std::unique_ptr<AgentProcess>> agents;
    std::map<std::string, ProcessIdentity> identities;
    for (const Case& c : cases) {
        auto agent = std::make_unique<AgentProcess>(environment.bridgeEnvironment(),
                                                    payload("UserPromptSubmit", c.sessionId), c.agentExecutable);
        ASSERT_GT(agent->pid, 0);
        const pid_t pid = agent->pid;
        ASSERT_TRUE(runEventLoopUntil([&] { return watched(pid, c.sessionId); }, 10)) << c.sessionId;
        const std::optional<TimePoint> started = getProcessStartTime(pid);
        ASSERT_TRUE(started);
        EXPECT_EQ(store().sessionMap().at(c.sessionId).cliStartTime, started) << c.sessionId << ": recorded while it runs";
        identities[c.sessionId] = ProcessIdentity{pid, started};
        agents[c.sessionId] = std::move(agent);
    }
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            const std::map<std::string, JSON> saved = savedCards();
            return std::all_of(cases.begin(), cases.end(), [&](const Case& c) {
                const auto card = saved.find(c.sessionId);
                return card != saved.end() && card->second.value("cliPid", 0) == identities.at(c.sessionId).pid &&
                       card->second.value("cliStartTime", "") == ISO8601::format(*identities.at(c.sessionId).startTime);
            });
        },
        10))
        << "the debounced save writes pid and start time";

    // While the app is down the third pid comes to name another process, a second younger than the saved one.
    JSON document = JSON::array();
    for (auto [id, card] : savedCards()) {
        if (id == "reused") card["cliStartTime"] = ISO8601::format(addingSeconds(*identities.at(id).startTime, -1));
        document.push_back(card);
    }
    std::ofstream(SessionPersistence::filePath()) << document.dump();
    killAndRelaunch();

    for (const Case& c : cases) {
        ASSERT_TRUE(store().sessionMap().contains(c.sessionId)) << c.sessionId;
        const SessionSnapshot& card = store().sessionMap().at(c.sessionId);
        if (c.pidReused) {
            EXPECT_FALSE(card.cliPid) << "another process under the saved pid is not the agent";
            EXPECT_FALSE(store().livenessPieces().processMonitors.isMonitored(c.sessionId));
            continue;
        }
        EXPECT_EQ(card.cliPid, identities.at(c.sessionId).pid) << c.sessionId;
        EXPECT_EQ(card.cliStartTime, identities.at(c.sessionId).startTime) << c.sessionId;
        EXPECT_TRUE(store().livenessPieces().processMonitors.isMonitored(c.sessionId)) << c.sessionId;
    }

    // Past the ten minutes after which a card with no watched process is swept.
    offset = std::chrono::minutes(11);
    store().cleanupIdleSessions();
    EXPECT_TRUE(store().sessionMap().contains("versioned"));
    EXPECT_TRUE(store().sessionMap().contains("plain"));
    EXPECT_FALSE(store().sessionMap().contains("reused")) << "a card whose process is not known is swept";

    agents.at("versioned")->end();
    ASSERT_TRUE(runEventLoopUntil([&] { return !store().sessionMap().contains("versioned"); }, 8.5))
        << "the card leaves when its agent ends";
    EXPECT_TRUE(store().sessionMap().contains("plain"));
}

} // namespace
} // namespace torvel

#endif
