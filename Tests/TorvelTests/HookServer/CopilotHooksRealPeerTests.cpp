// The real Copilot CLI from npm (scripts/install-test-agents), interactive in a private tmux, offline
// against a loopback stand-in of its model API, with the hooks the installer writes running the
// built bridge into a real hook server and store: its turn and its permission requests reach the
// card as they happen, and the card's answer is the one Copilot acts on. Skipped, saying why,
// without the agent, node or tmux.
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/CopilotTestAgent.h"
#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::CopilotTestAgent::HeldSession;
using testing::ModelAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;

class CopilotHooksRealPeer : public testing::StoreWithBridge {
protected:
    void SetUp() override {
        if (const auto reason = testing::CopilotTestAgent::missingReason()) GTEST_SKIP() << *reason;
        tmux = PrivateTmux::program();
        if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
        StoreWithBridge::SetUp();
        InstallerHost host;
        host.homeDir = home;
        host.defaults = environment.settings;
        host.claudeConfigDir = [this] { return home + "/.claude"; };
        host.claudeVersion = [] { return std::optional<std::string>(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        std::filesystem::create_directories(home + "/.copilot");
        ASSERT_TRUE(ConfigInstaller::installBridgeBinary(host));
        const std::vector<CLIConfig> agents = ConfigInstaller::builtInCLIs(host);
        const auto copilot = std::find_if(agents.begin(), agents.end(), [](const CLIConfig& cli) { return cli.source == "copilot"; });
        ASSERT_NE(copilot, agents.end());
        ASSERT_TRUE(ConfigInstaller::installExternalHooks(*copilot, host));
        terminals = std::make_unique<PrivateTmux>(*tmux, environment.file("tmux.sock"));
    }

    void TearDown() override {
        // The native programs the terminals' launchers started, which may outlive their terminal.
        testing::CopilotTestAgent::stopSessions(home, environment.folder);
        terminals.reset();
    }

    // Copilot in a terminal of its own in the folder, once it takes a prompt.
    void start(const std::string& name, const std::string& folder, const ModelAPIStandIn& api) {
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(terminals->start(name, folder,
                                     testing::CopilotTestAgent::commandLine(home, api.baseURL(), model, environment.socketPath)));
        ASSERT_TRUE(runEventLoopUntil([&] { return terminals->screen(name).find("/ commands") != std::string::npos; }, 90))
            << terminals->screen(name);
    }

    // The card of the Copilot session in the folder.
    const std::pair<const std::string, SessionSnapshot>* card(const std::string& folder) const {
        for (const auto& entry : store.sessionMap()) {
            if (entry.second.source == "copilot" && entry.second.cwd == folder) return &entry;
        }
        return nullptr;
    }
    bool turnEnded(const std::string& folder) const {
        const auto* found = card(folder);
        return found && found->second.status == AgentActivity::finishedFlare;
    }

    // The session Copilot's files say the program in the folder holds.
    std::optional<HeldSession> heldIn(const std::string& folder) const {
        const ProcessReader processes;
        for (const HeldSession& session : testing::CopilotTestAgent::heldSessions(home)) {
            if (processes.workingDirectory(session.pid) == folder) return session;
        }
        return std::nullopt;
    }

    std::optional<std::string> tmux;
    std::unique_ptr<PrivateTmux> terminals;
    const std::string home = environment.file("home");
    const std::string model = "stand-in-model-7";
};

TEST_F(CopilotHooksRealPeer, aTurnEndsOnTheCardWithTheReplyAndModelOfTheSessionsOwnFiles) {
    const ModelAPIStandIn api("Hello from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = environment.file("work/plainfolder");
    testing::CopilotTestAgent::trust(home, {folder});
    start("turn", folder, api);
    ASSERT_TRUE(terminals->typeLine("turn", "Say hello"));
    ASSERT_TRUE(runEventLoopUntil([&] { return turnEnded(folder); }, 120)) << terminals->screen("turn");

    const auto& [sessionId, session] = *card(folder);
    const std::optional<HeldSession> held = heldIn(folder);
    ASSERT_TRUE(held) << "Copilot's files name the session and its process";
    const testing::CopilotTestAgent::LoggedTurn logged = testing::CopilotTestAgent::loggedTurn(held->log);
    EXPECT_EQ(sessionId, held->sessionId);
    EXPECT_EQ(session.cliPid, held->pid) << "the native program that holds the session";
    EXPECT_EQ(session.cwd, folder);
    EXPECT_EQ(session.lastUserPrompt, logged.prompt);
    EXPECT_EQ(session.lastAssistantMessage, logged.reply);
    EXPECT_EQ(session.lastAssistantMessage, "Hello from the stand-in.");
    EXPECT_EQ(session.model, logged.model);
    EXPECT_EQ(session.model, model);
    EXPECT_FALSE(session.interrupted);
    EXPECT_EQ(store.sessionMap().size(), 1u);
}

TEST_F(CopilotHooksRealPeer, aPermissionRequestNeedsTheUserOnTheCardAndTheCardsAnswerIsWhatCopilotDoes) {
    for (const bool allow : {true, false}) {
        const std::string name = allow ? "allow" : "deny";
        const std::string folder = environment.file("work/" + name);
        const std::string target = folder + "/touched";
        const ModelAPIStandIn api("The file is dealt with.",
                                  ModelAPIStandIn::ToolCall{"bash", {{"command", "touch " + target}, {"description", "Touch a file"}}});
        ASSERT_TRUE(api.listening());
        testing::CopilotTestAgent::trust(home, {folder});
        start(name, folder, api);
        ASSERT_TRUE(terminals->typeLine(name, "Touch the file"));
        ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 120)) << terminals->screen(name);

        const PermissionRequest held = store.permissions().front();
        ASSERT_TRUE(card(folder)) << name;
        EXPECT_EQ(held.event.sessionId, card(folder)->first);
        EXPECT_EQ(card(folder)->second.status, AgentActivity::needsInput) << name;
        EXPECT_EQ(held.event.toolInput.value_or(JSON()).value("command", ""), "touch " + target);
        EXPECT_FALSE(std::filesystem::exists(target)) << "Copilot waits for the card";
        if (allow) {
            store.approvePermission(false, held.promptId);
        } else {
            store.denyPermission(held.promptId);
        }
        // A denial shows the card at rest at once; Copilot's model then answers, and its turn ends.
        ASSERT_TRUE(runEventLoopUntil([&] { return turnEnded(folder) && card(folder)->second.lastAssistantMessage; }, 120))
            << terminals->screen(name);
        EXPECT_EQ(std::filesystem::exists(target), allow) << name << "\n" << terminals->screen(name);
        EXPECT_TRUE(store.permissions().empty());
        EXPECT_EQ(card(folder)->second.lastAssistantMessage, "The file is dealt with.");
    }
}

} // namespace
} // namespace torvel

#endif
