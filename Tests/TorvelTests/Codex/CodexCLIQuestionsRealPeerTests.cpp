// The Advanced page's Codex CLI answers row over the controller and a real codex app-server,
// offline, started by the test with "--listen unix://"; skipped, saying why, without the test agents.
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/SettingsUI/Pages/AdvancedPageModel.h"
#include "TorvelCore/Process/ChildProcess.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"
#include "Support/EventLoop.h"
#include "Support/TemporarySettings.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::CodexTestAgent;
using testing::runEventLoopUntil;

constexpr double patience = 60;

class SwitchPreferences final : public CodexCLIQuestionPreferences {
public:
    bool on = false;
    bool boolForKey(const std::string&) const override { return on; }
    void set(bool value, const std::string&) override { on = value; }
};

std::shared_ptr<ChildProcess> startServer(const CodexTestAgent& agent) {
    ChildProcess::Options options;
    options.workingDirectory = agent.home.path();
    auto launch = ChildProcess::launch(CodexTestAgent::program(), {"app-server", "--listen", "unix://"}, agent.environment(),
                                       {nullptr, [](std::string) {}, nullptr}, options);
    return launch.process;
}

TEST(CodexCLIQuestionsRealPeer, theAnswersRowFollowsTheSharedServer) {
    if (const auto reason = CodexTestAgent::missingReason()) GTEST_SKIP() << *reason;
    CodexTestAgent agent;
    const auto preferences = std::make_shared<SwitchPreferences>();
    CodexCLIQuestionsController controller(nullptr, preferences);
    controller.socketPath = agent.controlSocket();
    controller.mainExecutor = &QtMainExecutor::shared();

    // The localiser starts from the language stored in the app's settings: a private file, so the
    // row speaks English whatever another test or run left in the home.
    const testing::TemporarySettings appSettings;
    L10n l10n{[] { return std::vector<std::string>{"en"}; }};
    AdvancedPageModel::Services services;
    services.l10n = &l10n;
    services.writes.host = [&agent] {
        InstallerHost host;
        host.homeDir = agent.home.file("user");
        host.codexHomeVariable = agent.codexHome();
        return host;
    };
    services.codexCLIQuestions = [&] { return &controller; };
    services.startCodexCLIQuestions = [&] {
        controller.reconcileEnablement();
        return &controller;
    };
    AdvancedPageModel row(services);
    const auto shows = [&](const char* status) {
        return runEventLoopUntil([&] { return row.codexCLIStatus() == QString::fromUtf8(status); }, patience);
    };

    std::shared_ptr<ChildProcess> server = startServer(agent);
    ASSERT_TRUE(server);
    ASSERT_TRUE(testing::waitFor([&] { return std::filesystem::exists(agent.controlSocket()); }, patience))
        << "the app-server made no control socket";

    row.setCodexCLIAnswersEnabled(true);
    ASSERT_TRUE(shows("Connected")) << row.codexCLIStatus().toStdString();
    EXPECT_TRUE(row.codexCLISocketLine().isEmpty());

    // The server stops: the row says so and where it looked.
    server->terminate(5);
    ASSERT_TRUE(server->waitForExit(10));
    ASSERT_TRUE(shows("No shared server connected")) << row.codexCLIStatus().toStdString();
    EXPECT_EQ(row.codexCLISocketLine(), QString::fromStdString("Looked for " + agent.controlSocket()));
    ASSERT_TRUE(testing::waitFor([&] { return agent.processes().empty(); }, 10));

    // Up again: a check connects once more.
    server = startServer(agent);
    ASSERT_TRUE(server);
    ASSERT_TRUE(testing::waitFor([&] { return std::filesystem::exists(agent.controlSocket()); }, patience));
    row.checkCodexCLIConnection();
    ASSERT_TRUE(shows("Connected")) << row.codexCLIStatus().toStdString();

    server->terminate(5);
    EXPECT_TRUE(server->waitForExit(10));
    ASSERT_TRUE(shows("No shared server connected"));
    EXPECT_TRUE(testing::waitFor([&] { return agent.processes().empty(); }, 10));

    // Switched off, the row ends disconnected.
    row.setCodexCLIAnswersEnabled(false);
    EXPECT_EQ(controller.connectionState(), CodexCLIConnectionState::disconnected);
    EXPECT_FALSE(controller.hasService());
}

} // namespace
} // namespace torvel
