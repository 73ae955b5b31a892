// The real Qwen Code and Gemini CLI from npm (scripts/install-test-agents), interactive in a
// private tmux, offline against loopback stand-ins of their model APIs, with the hooks the
// installer writes running the built bridge into a real hook server and store. Neither keeps the
// rule a reply adds, so the app keeps the card's "Always" for the session: the next turn's shell
// call runs with no ask on the card and no bridge held, and once /clear has started a new session
// the card asks again. Skipped, saying why, without the agent, node or tmux.
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelTests/HookServer/NeedsYouWatch.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/EventLoop.h"
#include "Support/GeminiAPIStandIn.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"
#include "Support/TestAgents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::GeminiAPIStandIn;
using testing::ModelAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;
namespace TestAgents = testing::TestAgents;

class AlwaysAllowRealPeer : public testing::StoreWithBridge {
protected:
    void SetUp() override {
        tmux = PrivateTmux::program();
        if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
        StoreWithBridge::SetUp();
        terminals = std::make_unique<PrivateTmux>(*tmux, environment.file("tmux.sock"));
    }

    // The installer's hooks for the agent, in the temporary home where its folder holds `settings`.
    void install(const std::string& source, const std::string& folder, const std::string& settings) {
        std::filesystem::create_directories(home + "/" + folder);
        std::ofstream(home + "/" + folder + "/settings.json") << settings;
        InstallerHost host;
        host.homeDir = home;
        host.defaults = UserDefaults::atFilePath(environment.file("installer.json"));
        host.defaults->set(false, "cli_hooks_enabled_claude");
        host.defaults->set(true, "cli_enabled_" + source);
        host.claudeConfigDir = [this] { return home + "/.claude"; };
        host.claudeVersion = [] { return std::optional<std::string>(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        const std::vector<InstallFailure> failures = ConfigInstaller::install(host);
        ASSERT_TRUE(failures.empty()) << failures.front().sentence();
    }

    // The agent in a terminal of its own in the folder, once its prompt box is up.
    void start(const std::string& folder, const std::string& environmentAndProgram) {
        std::filesystem::create_directories(folder);
        const std::string commandLine = "env -i HOME=" + quoted(home) + " PATH=" + quoted(path) +
                                        " TERM=xterm-256color LANG=C.UTF-8 TORVEL_SOCKET_PATH=" +
                                        quoted(environment.socketPath) + " " + environmentAndProgram;
        ASSERT_TRUE(terminals->start(name, folder, commandLine));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows("Type your message"); }, 90)) << screen();
    }
    static std::string quoted(const std::string& text) { return "'" + text + "'"; }

    // A prompt typed into the box and sent, once its hook brought it to the card. A box that has
    // just come up may drop what is typed, so the text is typed again while the box stands empty;
    // and it takes its Enter only once it has settled on the text, a press before that being lost.
    void prompt(const std::string& folder, const std::string& text) {
        const auto typed = [&] { return shows(text); };
        ASSERT_TRUE(runEventLoopUntil(
            [&] {
                if (!typed() && shows("Type your message")) terminals->typeLine(name, text, {});
                return runEventLoopUntil(typed, 3);
            },
            60))
            << screen();
        const auto sent = [&] { return card(folder) && card(folder)->lastUserPrompt == text; };
        ASSERT_TRUE(terminals->pressUntil(name, "Enter", sent, runEventLoopUntil, 60)) << screen();
    }
    // /clear, until the session it starts has its card.
    void clear(const std::string& folder) {
        const std::string before = cardId(folder);
        ASSERT_TRUE(terminals->typeLine(name, "/clear", {}));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows("/clear"); }, 30)) << screen();
        const auto cleared = [&] { return !cardId(folder).empty() && cardId(folder) != before; };
        ASSERT_TRUE(terminals->pressUntil(name, "Enter", cleared, runEventLoopUntil, 60)) << screen();
    }

    // The turn ended on the card with the reply.
    bool endedWithReply(const std::string& folder, const std::string& reply) const {
        const SessionSnapshot* found = card(folder);
        return found && found->status == AgentActivity::finishedFlare && found->lastAssistantMessage == reply;
    }
    // The card of the folder's latest session: a cleared one's card may still be there.
    const SessionSnapshot* card(const std::string& folder) const {
        const auto found = store.sessionMap().find(cardId(folder));
        return found == store.sessionMap().end() ? nullptr : &found->second;
    }
    std::string cardId(const std::string& folder) const {
        const SessionSnapshot* latest = nullptr;
        std::string latestId;
        for (const auto& [id, session] : store.sessionMap()) {
            if (session.cwd != folder || (latest && session.startTime < latest->startTime)) continue;
            latest = &session;
            latestId = id;
        }
        return latestId;
    }
    std::string described(const std::string& folder) const {
        const SessionSnapshot* found = card(folder);
        if (!found) return "no card";
        return std::string(rawValue(found->status)) + ", reply " + found->lastAssistantMessage.value_or("none");
    }
    std::string screen() const { return terminals->screen(name); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }

    // A shell call waits on the card, which the card's "Always" lets go.
    void allowAlways(const std::string& folder) {
        ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 90)) << screen();
        const PermissionRequest held = store.permissions().front();
        EXPECT_EQ(held.event.toolName, "run_shell_command");
        EXPECT_TRUE(held.allowsPersistentApproval) << "the card offers Always";
        EXPECT_EQ(card(folder)->status, AgentActivity::needsInput) << described(folder);
        store.approvePermission(true, held.promptId);
    }

    std::optional<std::string> tmux;
    std::unique_ptr<PrivateTmux> terminals;
    testing::NeedsYouWatch needsYou{store};
    const std::string home = environment.file("home");
    const std::string path = "/usr/bin:/bin";
    const std::string name = "agent";
};

// Qwen Code asks its permission hook before its own dialog and takes only the behaviour of the
// answer: an allow counts once, whatever rules it adds.
TEST_F(AlwaysAllowRealPeer, qwenCodeRunsTheShellToolUnaskedForTheRestOfTheSessionAfterAlways) {
    if (const auto reason = TestAgents::missingReason("qwen")) GTEST_SKIP() << *reason;
    install("qwen", ".qwen", "{}");
    const std::string folder = environment.file("work/qwen app");
    const auto shellCall = [&](const std::string& command, const std::string& id) {
        ModelAPIStandIn::ToolCall call{"run_shell_command", {{"command", command}, {"description", "Run it"}}};
        call.id = id;
        return call;
    };
    ModelAPIStandIn api("The file is there.", shellCall("touch first.txt", "call_first"));
    ASSERT_TRUE(api.listening());
    start(folder, quoted(TestAgents::program("qwen")) + " --auth-type openai --openai-api-key stand-in --openai-base-url " +
                      quoted(api.baseURL() + "/v1") + " -m stand-in-model --approval-mode default");

    prompt(folder, "Touch the first file");
    allowAlways(folder);
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, "The file is there."); }, 60))
        << described(folder) << "\n" << screen();
    EXPECT_TRUE(std::filesystem::exists(folder + "/first.txt")) << screen();

    // The next turn's shell call, with another command, goes on without the card.
    api.answerFromNow("The folder is there.", shellCall("mkdir second", "call_second"));
    needsYou.start();
    prompt(folder, "Make the second folder");
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, "The folder is there.") || needsYou.sawNeedsYou(); }, 60))
        << described(folder) << "\n" << screen();
    EXPECT_FALSE(needsYou.sawNeedsYou()) << "the session's Always covers the call\n" << screen();
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/second")) << screen();
    EXPECT_FALSE(shows("Allow execution")) << "Qwen asked in its own dialog\n" << screen();

    // A new session starts with nothing allowed.
    clear(folder);
    api.answerFromNow("Not done.", shellCall("touch third.txt", "call_third"));
    prompt(folder, "Touch the third file");
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 90)) << screen();
    EXPECT_EQ(card(folder)->status, AgentActivity::needsInput) << described(folder);
    store.denyPermission(store.permissions().front().promptId);
    EXPECT_TRUE(runEventLoopUntil([&] { return card(folder) && card(folder)->isAtRest(); }, 60)) << described(folder);
    EXPECT_FALSE(std::filesystem::exists(folder + "/third.txt"));
}

// Gemini CLI's pre-tool hook can refuse a call but never allow one: in yolo mode the app holds the
// shell call itself, and after Always lets the session's later ones go as Gemini's policy says.
TEST_F(AlwaysAllowRealPeer, geminiCliInYoloModeRunsTheShellToolUnaskedForTheRestOfTheSessionAfterAlways) {
    if (const auto reason = TestAgents::missingReason("gemini")) GTEST_SKIP() << *reason;
    const std::optional<std::string> node = TestAgents::node();
    if (!node) GTEST_SKIP() << "no node 20 or newer for Gemini CLI";
    install("gemini", ".gemini", R"({"security":{"auth":{"selectedType":"gemini-api-key"}}})");
    const std::string folder = environment.file("work/gemini-app");
    const std::string target = folder + "/touched";
    const std::string reply = "The file is dealt with.";
    GeminiAPIStandIn api(reply, {{"run_shell_command", {{"command", "touch " + target}, {"description", "Touch"}}}});
    ASSERT_TRUE(api.listening());
    const std::string nodeFolder = std::filesystem::path(*node).parent_path().string();
    start(folder, "PATH=" + quoted(nodeFolder + ":" + path) + " GEMINI_API_KEY=stand-in GOOGLE_GEMINI_BASE_URL=" +
                      quoted(api.baseURL()) + " GEMINI_CLI_TRUST_WORKSPACE=true " + quoted(TestAgents::program("gemini")) +
                      " -m gemini-2.5-flash --approval-mode yolo");

    prompt(folder, "Touch the file");
    allowAlways(folder);
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply); }, 60)) << described(folder) << "\n" << screen();
    ASSERT_TRUE(std::filesystem::exists(target)) << screen();

    // The next turn makes the same call: it goes on without the card, and the card shows it.
    std::filesystem::remove(target);
    needsYou.start();
    prompt(folder, "Touch the file again");
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply) || needsYou.sawNeedsYou(); }, 60))
        << described(folder) << "\n" << screen();
    EXPECT_FALSE(needsYou.sawNeedsYou()) << "the session's Always covers the call\n" << screen();
    EXPECT_TRUE(std::filesystem::exists(target)) << screen();
    ASSERT_FALSE(card(folder)->toolHistory.empty());
    EXPECT_EQ(card(folder)->toolHistory.back().tool, "run_shell_command");

    // A new session starts with nothing allowed.
    std::filesystem::remove(target);
    clear(folder);
    prompt(folder, "Touch the file once more");
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 90)) << screen();
    EXPECT_EQ(card(folder)->status, AgentActivity::needsInput) << described(folder);
    store.denyPermission(store.permissions().front().promptId);
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply); }, 60)) << described(folder) << "\n" << screen();
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
} // namespace torvel

#endif
