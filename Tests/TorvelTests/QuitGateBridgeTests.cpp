#include "AppDelegate.h"
#include "AppDelegateTestServices.h"
#include "EventLoop.h"
#include "HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// One run of the built bridge for an agent source, watched without blocking.
class AgentBridgeRun {
public:
    AgentBridgeRun(const std::string& source, const std::map<std::string, std::string>& environment,
                   const std::string& input) {
        std::vector<std::string> argumentText = {TORVEL_BRIDGE_BINARY, "--source", source};
        std::vector<char*> argv;
        for (std::string& argument : argumentText) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environmentText;
        for (const auto& [name, value] : environment) environmentText.push_back(name + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : environmentText) envp.push_back(entry.data());
        envp.push_back(nullptr);

        int inputPipe[2], outputPipe[2];
        if (::pipe2(inputPipe, O_CLOEXEC) != 0) return;
        if (::pipe2(outputPipe, O_CLOEXEC) != 0) {
            ::close(inputPipe[0]);
            ::close(inputPipe[1]);
            return;
        }
        process = ::fork();
        if (process == 0) {
            ::setsid();
            ::dup2(inputPipe[0], STDIN_FILENO);
            ::dup2(outputPipe[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(inputPipe[0]);
        ::close(outputPipe[1]);
        output = outputPipe[0];
        ::fcntl(output, F_SETFL, O_NONBLOCK);
        [[maybe_unused]] const ssize_t written = ::write(inputPipe[1], input.data(), input.size());
        ::close(inputPipe[1]);
    }
    AgentBridgeRun(const AgentBridgeRun&) = delete;
    AgentBridgeRun& operator=(const AgentBridgeRun&) = delete;
    ~AgentBridgeRun() {
        if (process > 0 && !finished) {
            ::kill(process, SIGKILL);
            ::waitpid(process, nullptr, 0);
        }
        if (output >= 0) ::close(output);
    }

    // Reads what the bridge printed and reaps it once its output has ended; true when done.
    bool poll() {
        if (finished) return true;
        char buffer[4096];
        while (output >= 0) {
            const ssize_t count = ::read(output, buffer, sizeof buffer);
            if (count > 0) {
                printed.append(buffer, static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EINTR)) return false;
            ::close(output);
            output = -1;
        }
        int status = 0;
        if (::waitpid(process, &status, WNOHANG) != process) return false;
        finished = true;
        return true;
    }

    std::string printed;

private:
    pid_t process = -1;
    int output = -1;
    bool finished = false;
};

class QuitGateBridge : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("config"));
        delegate = std::make_unique<AppDelegate>(fakes.services());
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(delegate->hookServer() && delegate->hookServer()->isListening());
    }

    std::map<std::string, std::string> bridgeEnvironment() const {
        return {
            {"HOME", environment.file("home")},
            {"XDG_CONFIG_HOME", environment.file("config")},
            {"TORVEL_SOCKET_PATH", environment.socketPath},
            {"PATH", "/usr/bin:/bin"},
        };
    }

    static std::string permissionRequest(const std::string& sessionId, const std::string& command) {
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + sessionId +
               R"(","tool_name":"Bash","tool_input":{"command":")" + command + R"("},"cwd":"/w"})";
    }

    std::vector<std::string> quitLines() const {
        std::vector<std::string> lines;
        for (const LogLine& line : environment.logSink->lines()) {
            if (line.category == "AppDelegate" && line.message.rfind("quit: ", 0) == 0) lines.push_back(line.message);
        }
        return lines;
    }

    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(QuitGateBridge, quitDeniesOnlyTheAgentsThatWouldRunOnNoDecisionAndEndsOnceTheirRepliesAreWritten) {
    AgentBridgeRun first("pi", bridgeEnvironment(), permissionRequest("pi-one", "rm -rf build"));
    AgentBridgeRun second("pi", bridgeEnvironment(), permissionRequest("pi-two", "make install"));
    AgentBridgeRun claude("claude", bridgeEnvironment(), permissionRequest("claude-one", "make"));
    ASSERT_TRUE(runEventLoopUntil([&] { return delegate->appState().permissions().size() == 3; }, 10));

    EXPECT_EQ(delegate->terminate(), QuitGate::TerminateReply::later);
    // A second quit before the replies are out is refused.
    EXPECT_EQ(delegate->terminate(), QuitGate::TerminateReply::cancel);
    EXPECT_FALSE(delegate->hasTerminated());

    ASSERT_TRUE(runEventLoopUntil([&] { return first.poll() && second.poll(); }, 10));
    for (const AgentBridgeRun* bridge : {&first, &second}) {
        const std::optional<JSON> reply = JSONReading::parse(bridge->printed);
        ASSERT_TRUE(reply) << bridge->printed;
        EXPECT_NE(bridge->printed.find("deny"), std::string::npos) << bridge->printed;
    }
    ASSERT_TRUE(runEventLoopUntil([&] { return delegate->hasTerminated(); }, 3));
    EXPECT_EQ(fakes.eventLoopQuits, 1);

    runEventLoopFor(0.2);
    EXPECT_FALSE(claude.poll()) << "the Claude Code ask is neither denied nor waited for";
    EXPECT_TRUE(claude.printed.empty());
    EXPECT_EQ(quitLines(), (std::vector<std::string>{
                               "quit: denied 2 held gate command(s) reason=appQuit — terminating once their replies "
                               "are written",
                               "quit: refused a second quit while the first waits for its denied replies "
                               "reason=appQuit",
                               "quit: terminating after every denied reply was written reason=appQuit",
                           }));
}

TEST_F(QuitGateBridge, quitWithOnlyAnAskThatNeedsNoDenialEndsAtOnce) {
    AgentBridgeRun claude("claude", bridgeEnvironment(), permissionRequest("claude-one", "make"));
    ASSERT_TRUE(runEventLoopUntil([&] { return delegate->appState().permissions().size() == 1; }, 10));

    EXPECT_EQ(delegate->terminate(), QuitGate::TerminateReply::now);
    EXPECT_TRUE(delegate->hasTerminated());
    EXPECT_EQ(fakes.eventLoopQuits, 1);
    EXPECT_TRUE(quitLines().empty());
    EXPECT_TRUE(std::filesystem::exists(environment.file("home/.torvel/sessions.json")));
}

} // namespace
} // namespace torvel

#endif
