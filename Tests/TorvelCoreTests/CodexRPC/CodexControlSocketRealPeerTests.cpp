// The control socket and the daemon socket of a real codex app-server, offline, started by the
// test with "--listen unix://" and ended by its pid; skipped, saying why, without the test agents.

#include "TorvelCore/CodexQuestions/CodexCLIQuestionCoordinator.h"
#include "TorvelCore/CodexRPC/CodexControlSocketTransport.h"
#include "TorvelCore/CodexRPC/CodexDaemonExchange.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"
#include "TorvelCore/Process/ChildProcess.h"
#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"

#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace torvel {

using testing::CodexTestAgent;

namespace {

constexpr double patience = 60;

// The real transport, with every message it hands on kept for the test.
class RecordingTransport final : public CodexControlSocketTransporting {
public:
    RecordingTransport(std::shared_ptr<CodexControlSocketTransport> inner, std::vector<CodexJSONRPCMessage>& received)
        : inner(std::move(inner)), received(received) {}

    void connect() override {
        inner->onConnected = [this] {
            if (onConnected) onConnected();
        };
        inner->onEnvelope = [this](const CodexJSONRPCMessage& message) {
            received.push_back(message);
            if (onEnvelope) onEnvelope(message);
        };
        inner->onClosed = [this] {
            if (onClosed) onClosed();
        };
        inner->connect();
    }
    void close() override { inner->close(); }
    void sendEnvelope(const AnyCodableLike::Object& envelope, std::function<void(CodexCLIWriteOutcome)> completion) override {
        inner->sendEnvelope(envelope, std::move(completion));
    }

private:
    std::shared_ptr<CodexControlSocketTransport> inner;
    std::vector<CodexJSONRPCMessage>& received;
};

bool isSymbolicLink(const std::string& path) {
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode);
}

} // namespace

// One app-server for the group: the control socket's questions and the daemon's rate limits.
TEST(CodexControlSocketRealPeer, reachesTheRealAppServerThroughItsDaemonSocket) {
    if (const auto reason = CodexTestAgent::missingReason()) GTEST_SKIP() << *reason;
    CodexTestAgent agent;
    const auto shared = CodexDaemonSocket::sharedDirectory(CodexDaemonSocket::currentEUID());
    ASSERT_TRUE(shared);
    const bool sharedExisted = std::filesystem::exists(*shared);

    ChildProcess::Options options;
    options.workingDirectory = agent.home.path();
    auto launch = ChildProcess::launch(CodexTestAgent::program(), {"app-server", "--listen", "unix://"}, agent.environment(),
                                       {nullptr, [](std::string) {}, nullptr}, options);
    ASSERT_TRUE(launch.process);
    const std::shared_ptr<ChildProcess> server = launch.process;
    const std::string rendezvous = agent.controlSocket();
    ASSERT_TRUE(testing::waitFor([&] { return CodexDaemonSocket::verifiedPath(agent.codexHome(), std::nullopt,
                                                                              CodexDaemonSocket::currentEUID())
                                                  .has_value(); },
                                 patience))
        << "the app-server made no verifiable rendezvous";

    // The rendezvous is a link to the daemon's socket, and the check finds just that socket.
    ASSERT_TRUE(isSymbolicLink(rendezvous));
    const std::string target = std::filesystem::read_symlink(rendezvous).string();
    const auto verified = CodexDaemonSocket::verifiedPath(agent.codexHome(), std::nullopt, CodexDaemonSocket::currentEUID());
    EXPECT_EQ(verified, target);

    // The question coordinator on the real transport connects and finds no thread loaded.
    ManualExecutor main;
    std::vector<CodexJSONRPCMessage> received;
    const auto coordinator = CodexCLIQuestionCoordinator::make(rendezvous, main, nullptr, [&](const std::string& url) {
        return std::make_shared<RecordingTransport>(CodexControlSocketTransport::make(url, main), received);
    });
    std::vector<CodexCLIConnectionState> states;
    coordinator->onEvent = [&](const CodexCLIQuestionEvent& event) {
        if (const auto* change = std::get_if<CodexCLIQuestionEvent::Connection>(&event.value)) states.push_back(change->state);
    };
    coordinator->checkConnection();
    const auto listed = [&] {
        for (const auto& message : received) {
            const auto* response = std::get_if<CodexJSONRPCMessage::Response>(&message.kind);
            if (response && response->id == CodexRequestID::integer(2)) return message.result()->member("data") != nullptr;
        }
        return false;
    };
    ASSERT_TRUE(testing::waitFor(
        [&] {
            main.drain();
            return listed();
        },
        patience));
    EXPECT_EQ(states, (std::vector<CodexCLIConnectionState>{CodexCLIConnectionState::connecting, CodexCLIConnectionState::connected}));
    for (const auto& message : received) {
        const auto* response = std::get_if<CodexJSONRPCMessage::Response>(&message.kind);
        if (response && response->id == CodexRequestID::integer(2)) {
            EXPECT_EQ(*message.result()->member("data"), AnyCodableLike(AnyCodableLike::Array{}));
        }
    }
    coordinator->disconnect();

    // The daemon socket answers the rate limits only with a login, and only for its own home.
    ASSERT_TRUE(verified);
    EXPECT_EQ(CodexDaemonExchange::readRateLimits(*verified, agent.codexHome(), "Torvel", "1", 20, 1048576, 256, nullptr),
              CodexDaemonExchangeOutcome::rpcError(-32600));
    EXPECT_EQ(CodexDaemonExchange::readRateLimits(*verified, agent.home.file("user"), "Torvel", "1", 20, 1048576, 256, nullptr),
              CodexDaemonExchangeOutcome::of(CodexDaemonExchangeOutcome::Kind::foreignHome));

    // Ended by its pid, it leaves no process, no link and no socket behind.
    server->terminate(5);
    EXPECT_TRUE(server->waitForExit(10));
    EXPECT_TRUE(testing::waitFor([&] { return agent.processes().empty(); }, 10));
    EXPECT_FALSE(isSymbolicLink(rendezvous));
    EXPECT_FALSE(std::filesystem::exists(target));
    std::error_code ignored;
    if (!sharedExisted && std::filesystem::is_empty(*shared, ignored)) std::filesystem::remove(*shared, ignored);
}

} // namespace torvel
