#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Store/OwnedStore.h"

#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "Torvel/Liveness/Visibility.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "Support/ExecVectors.h"

#include <gtest/gtest.h>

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

// An agent as its hooks see it: a shell that runs the real bridge for one event and then becomes
// a long-lived process (`exec sleep`), so the process the bridge reports as the agent lives on.
class AgentProcess {
public:
    AgentProcess(const std::map<std::string, std::string>& environment, const std::string& payload) {
        const std::string script = std::string("'") + TORVEL_BRIDGE_BINARY + "' --source claude; exec sleep 600";
        const testing::ExecVectors command({"/bin/sh", "-c", script}, environment);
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
        ::kill(pid, SIGKILL);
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
        server = std::make_unique<HookServer>(store, [] { return std::vector<RemoteHost>(); });
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    std::string payload(const std::string& event) const {
        return R"({"hook_event_name":")" + event + R"(","session_id":"agent-1","cwd":")" + cwd + R"("})";
    }

    bool watched(pid_t pid) const {
        const auto card = store.sessionMap().find("agent-1");
        return card != store.sessionMap().end() && card->second.cliPid == pid &&
               store.livenessPieces().processMonitors.isMonitored("agent-1");
    }

    std::string censusFile() const { return environment.file("home") + "/.torvel/visibility.json"; }

    HookServerTestEnvironment environment;
    std::string cwd = environment.file("project");
    std::chrono::seconds offset{0};
    testing::OwnedStore owned = testing::makeStore([this] { return WallClock::now() + offset; });
    StoreCore& store = *owned;
    std::unique_ptr<HookServer> server;
};

TEST_F(LivenessWithBridge, aCardLeavesWithinSecondsOfItsAgentsExit) {
    AgentProcess agent(environment.bridgeEnvironment(), payload("UserPromptSubmit"));
    ASSERT_GT(agent.pid, 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return watched(agent.pid); }, 10)) << "the agent's process is watched";

    const auto killed = std::chrono::steady_clock::now();
    agent.end();
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.sessionMap().contains("agent-1"); }, 8.5));
    EXPECT_GE(std::chrono::steady_clock::now() - killed, std::chrono::milliseconds(4900))
        << "the card waits for the exit to be confirmed";
}

TEST_F(LivenessWithBridge, anIdleCardIsSweptRecordedInTheCensusAndBackOnItsNextHook) {
    environment.settings->set(std::int64_t{1}, "sessionTimeout");
    AgentProcess agent(environment.bridgeEnvironment(), payload("SessionStart"));
    ASSERT_GT(agent.pid, 0);
    ASSERT_TRUE(runEventLoopUntil([&] { return watched(agent.pid); }, 10));
    ASSERT_EQ(store.sessionMap().at("agent-1").status, AgentActivity::idle);

    offset = std::chrono::seconds(90);
    store.cleanupIdleSessions();
    ASSERT_FALSE(store.sessionMap().contains("agent-1")) << "idle past the one-minute timeout";
    EXPECT_TRUE(store.livenessPieces().swept->sweptSessionRecordStands("agent-1")) << "its process still runs";

    store.visibility().writeVisibilityCensus();
    std::ifstream census(censusFile());
    const JSON written = JSON::parse(census, nullptr, false);
    ASSERT_TRUE(written.is_object());
    EXPECT_EQ(written["swept"], (JSON{{{"key", "agent-1"}, {"pid", agent.pid}, {"sessionId", "agent-1"}, {"source", "claude"}}}));
    struct stat status {};
    ASSERT_EQ(::stat(censusFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    AgentProcess again(environment.bridgeEnvironment(), payload("UserPromptSubmit"));
    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().contains("agent-1"); }, 10)) << "back on its hook";
    EXPECT_FALSE(store.livenessPieces().swept->sweptSessionRecordStands("agent-1"));
}

} // namespace
} // namespace torvel

#endif
