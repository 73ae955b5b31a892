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
#include <fstream>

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
    // Neither working nor needing the user, with nothing held for it.
    bool atRest(const std::string& folder) const {
        const auto* found = card(folder);
        return found && found->second.isAtRest() && found->second.openPrompts.empty() && store.permissions().empty();
    }
    bool shows(const std::string& name, const std::string& text) const {
        return terminals->screen(name).find(text) != std::string::npos;
    }
    // Copilot's own interrupt: Esc, and Esc again while it says so. A second press that comes too
    // late (a busy machine) starts the pair over, so the pair is pressed until Copilot stops working.
    void interrupt(const std::string& name) {
        ASSERT_TRUE(runEventLoopUntil(
            [&] {
                if (!shows(name, "Working")) return true;
                terminals->type(name, {"Escape"});
                if (!runEventLoopUntil([&] { return shows(name, "esc again"); }, 5)) return false;
                terminals->type(name, {"Escape"});
                return runEventLoopUntil([&] { return !shows(name, "Working"); }, 2);
            },
            60))
            << terminals->screen(name);
    }
    // The record types of the session's log, for a failure to show what Copilot wrote.
    std::string loggedTypes(const std::string& folder) const {
        std::string types = "log:";
        const std::optional<HeldSession> held = heldIn(folder);
        std::ifstream log(held ? held->log : "");
        for (std::string line; std::getline(log, line);) {
            const JSON record = JSON::parse(line, nullptr, false);
            types += " " + (record.is_object() ? record.value("type", "?") : std::string("?"));
        }
        return types;
    }
    // The card came to rest within a few seconds of Copilot's interrupt; else what the card, the
    // terminal and Copilot's log showed.
    void expectCameToRest(const std::string& folder, const std::string& name) {
        EXPECT_TRUE(runEventLoopUntil([&] { return atRest(folder); }, 5))
            << described(folder) << "\n" << terminals->screen(name) << "\n" << loggedTypes(folder);
    }
    std::string described(const std::string& folder) const {
        const auto* found = card(folder);
        if (!found) return "no card";
        return std::string(rawValue(found->second.status)) + (found->second.flareSuppressed ? " (suppressed)" : "") +
               ", reply " + found->second.lastAssistantMessage.value_or("none");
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

// Interrupted with Copilot's own keys, mid-answer, while the app holds its ask, or before the model's
// first words (when Copilot takes the prompt back into its box), the turn ends on the card within
// seconds, and the next prompt's turn ends on the card as usual.
TEST_F(CopilotHooksRealPeer, aTurnInterruptedWhileTheModelAnswersEndsOnTheCard) {
    ModelAPIStandIn api("Hello from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = environment.file("work/my_app");
    testing::CopilotTestAgent::trust(home, {folder});
    start("answer", folder, api);
    api.holdNextGeneration("Well, ");
    ASSERT_TRUE(terminals->typeLine("answer", "Say hello"));
    ASSERT_TRUE(runEventLoopUntil([&] { return api.holding() && shows("answer", "Well,"); }, 120)) << terminals->screen("answer");
    ASSERT_TRUE(card(folder) && card(folder)->second.status == AgentActivity::working);

    interrupt("answer");
    expectCameToRest(folder, "answer");
    EXPECT_TRUE(card(folder)->second.flareSuppressed) << "an interrupted turn ends without the just-finished flourish";

    ASSERT_TRUE(terminals->typeLine("answer", "Say hello again"));
    EXPECT_TRUE(runEventLoopUntil(
        [&] { return turnEnded(folder) && card(folder)->second.lastAssistantMessage == "Hello from the stand-in."; }, 120))
        << described(folder) << "\n" << terminals->screen("answer");
    EXPECT_FALSE(card(folder)->second.flareSuppressed);
}

TEST_F(CopilotHooksRealPeer, aTurnInterruptedWhileTheAppHoldsItsAskEndsOnTheCard) {
    const std::string folder = environment.file("work/v1.2");
    const std::string target = folder + "/touched";
    const ModelAPIStandIn api("The file is dealt with.",
                              ModelAPIStandIn::ToolCall{"bash", {{"command", "touch " + target}, {"description", "Touch a file"}}});
    ASSERT_TRUE(api.listening());
    testing::CopilotTestAgent::trust(home, {folder});
    start("ask", folder, api);
    ASSERT_TRUE(terminals->typeLine("ask", "Touch the file"));
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 120)) << terminals->screen("ask");
    ASSERT_EQ(card(folder)->second.status, AgentActivity::needsInput);

    interrupt("ask");
    expectCameToRest(folder, "ask");
    EXPECT_FALSE(std::filesystem::exists(target));

    // The next prompt's turn ends on the card, the card's answer being the one Copilot acts on.
    ASSERT_TRUE(terminals->typeLine("ask", "Touch it now"));
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            if (!store.permissions().empty()) store.approvePermission(false, store.permissions().front().promptId);
            return turnEnded(folder) && card(folder)->second.lastAssistantMessage == "The file is dealt with.";
        },
        120))
        << described(folder) << "\n" << terminals->screen("ask");
}

TEST_F(CopilotHooksRealPeer, aPromptTakenBackBeforeTheFirstWordsEndsItsTurnOnTheCard) {
    ModelAPIStandIn api("Hello from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = environment.file("work/café");
    testing::CopilotTestAgent::trust(home, {folder});
    start("back", folder, api);
    api.holdNextGeneration(std::nullopt);
    ASSERT_TRUE(terminals->typeLine("back", "Say hello"));
    ASSERT_TRUE(runEventLoopUntil([&] { return api.holding() && shows("back", "edit prompt"); }, 120)) << terminals->screen("back");
    ASSERT_TRUE(card(folder) && card(folder)->second.status == AgentActivity::working);

    interrupt("back");
    expectCameToRest(folder, "back");
    // Copilot put the prompt back into its box: sent again, its turn ends on the card.
    ASSERT_TRUE(runEventLoopUntil([&] { return shows("back", "❯ Say hello"); }, 10)) << terminals->screen("back");
    // The box takes its Enter once it has settled on the text; until then a press is lost.
    const auto ended = [&] {
        return turnEnded(folder) && card(folder)->second.lastAssistantMessage == "Hello from the stand-in.";
    };
    EXPECT_TRUE(terminals->pressUntil("back", "Enter", ended, runEventLoopUntil, 120))
        << described(folder) << "\n" << terminals->screen("back");
    EXPECT_EQ(store.sessionMap().size(), 1u);
}

} // namespace
} // namespace torvel

#endif
