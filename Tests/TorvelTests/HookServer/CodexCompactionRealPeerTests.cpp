// The real Codex CLI from npm (scripts/install-test-agents), interactive in a private tmux, offline
// against a loopback stand-in of its model API, with the hooks the installer writes, trusted through
// Codex's app-server as the app grants them, running the built bridge into a real hook server and
// store: a turn that Codex compacts on its own stays working on its card with the user's prompt
// until it ends with its reply, and a `/compact` between turns, and the turn after it, keep the
// card's conversation. Skipped, saying why, without the agent, node or tmux.
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/CodexTrust/CodexHookTrustGrant.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelCoreTests/CodexRPC/CodexTestAgent.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"
#include "Support/ProcessEnd.h"
#include "Support/TestAgents.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;
namespace TestAgents = testing::TestAgents;

constexpr std::string_view summary = ModelAPIStandIn::summary;
constexpr const char* reply = "The check ran in the folder.";

std::string quoted(const std::string& text) { return "'" + text + "'"; }

class CodexCompactionRealPeer : public testing::StoreWithBridge {
protected:
    void SetUp() override {
        if (const auto reason = TestAgents::missingReason("codex")) GTEST_SKIP() << *reason;
        if (!TestAgents::node()) GTEST_SKIP() << "no node 20 or newer for Codex's launcher";
        tmux = PrivateTmux::program();
        if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
        StoreWithBridge::SetUp();
        terminals = std::make_unique<PrivateTmux>(*tmux, environment.file("tmux.sock"));
        // An event's sound plays once the event has landed on the card.
        store.services().soundPlayer.handleEvent = [this](const std::string& sound) { sample("after " + sound); };
    }

    void TearDown() override {
        terminals.reset();
        // Codex's background app-server outlives its terminal; asked to stop, it takes its sockets along.
        const std::vector<pid_t> left = testing::CodexTestAgent::processesWith(codexHome);
        for (const pid_t pid : left) ::kill(pid, SIGTERM);
        for (const pid_t pid : left) {
            if (!testing::endsWithin(pid, std::chrono::seconds(5))) ::kill(pid, SIGKILL);
        }
    }

    std::string folder(const std::string& name) const {
        const std::string path = environment.file("work/" + name);
        std::filesystem::create_directories(path);
        return std::filesystem::canonical(path).string();
    }

    std::map<std::string, std::string> codexEnvironment() const {
        const std::string nodeFolder = std::filesystem::path(*TestAgents::node()).parent_path().string();
        return {{"HOME", home},
                {"CODEX_HOME", codexHome},
                {"PATH", nodeFolder + ":/usr/bin:/bin"},
                {"TERM", "xterm-256color"},
                {"LANG", "C.UTF-8"},
                {"TORVEL_SOCKET_PATH", environment.socketPath}};
    }

    // Codex against the stand-in in the folder, compacting once a turn's usage passes a low limit,
    // with the app's hooks installed and trusted.
    void configure(const ModelAPIStandIn& api, const std::string& work) {
        std::filesystem::create_directories(codexHome);
        std::ofstream(codexHome + "/config.toml")
            << "model = \"stand-model\"\nmodel_provider = \"stand-in\"\nmodel_auto_compact_token_limit = " << compactionLimit
            << "\napproval_policy = \"never\"\nsandbox_mode = \"danger-full-access\"\n\n"
               "[model_providers.stand-in]\nname = \"Stand-in\"\nbase_url = \""
            << api.baseURL() << "/v1\"\nwire_api = \"responses\"\n\n[projects.\"" << work << "\"]\ntrust_level = \"trusted\"\n";
        InstallerHost host;
        host.homeDir = home;
        host.codexHomeVariable = codexHome;
        host.defaults = UserDefaults::atFilePath(environment.file("installer.json"));
        host.defaults->set(false, "cli_hooks_enabled_claude");
        host.defaults->set(true, "cli_enabled_codex");
        host.claudeConfigDir = [this] { return home + "/.claude"; };
        host.claudeVersion = [] { return std::optional<std::string>(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        const std::vector<InstallFailure> failures = ConfigInstaller::install(host);
        ASSERT_TRUE(failures.empty()) << failures.front().sentence();
        trustHooks();
    }

    // Codex runs no hook it was not told to trust: the app's grant, over Codex's own app-server.
    void trustHooks() {
        const CodexHookTrustDetection detection = CodexHookTrustDetector::detect(codexHome, true);
        ManualExecutor main;
        const auto client = CodexAppServerClient::make(TestAgents::program("codex"), {"app-server", "--listen", "stdio://"}, main,
                                                       codexEnvironment(), home);
        ASSERT_EQ(client->start(), std::nullopt);
        const auto settle = [&](const std::function<bool()>& condition) {
            return runEventLoopUntil(
                [&] {
                    main.drain();
                    return condition();
                },
                60);
        };
        std::optional<CodexRequestResult> introduced;
        client->initializeHandshake("Torvel", "1.0", 30, [&](CodexRequestResult result) { introduced = std::move(result); });
        ASSERT_TRUE(settle([&] { return introduced.has_value(); }));
        std::optional<CodexHookTrustGrantOutcome> outcome;
        CodexHookTrustGrant::run(client, detection, main, [&](CodexHookTrustGrantOutcome result) { outcome = result; });
        ASSERT_TRUE(settle([&] { return outcome.has_value(); }));
        client->stopAndReap(5);
        ASSERT_EQ(CodexHookTrustDetector::detect(codexHome, true).state, CodexHookTrustState::trusted());
    }

    // Codex in a terminal of its own in the folder, once it takes a prompt.
    void start(const std::string& work) {
        std::string commandLine = "env -i";
        for (const auto& [variable, value] : codexEnvironment()) commandLine += " " + variable + "=" + quoted(value);
        commandLine += " " + quoted(TestAgents::program("codex"));
        ASSERT_TRUE(terminals->start(name, work, commandLine));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows("? for shortcuts"); }, 90)) << screen();
    }

    // A line typed into Codex's box and sent, the card looked at meanwhile. The box takes its Enter
    // once it has settled on the text; until then a press is lost, so it is pressed until `sent` holds.
    void send(const std::string& text, const std::function<bool()>& sent) {
        ASSERT_TRUE(terminals->typeLine(name, text, {}));
        ASSERT_TRUE(sampledUntil([&] { return shows("\u203a " + text); }, 30)) << screen();
        const PrivateTmux::Wait sampling = [this](const std::function<bool()>& condition, double seconds) {
            return sampledUntil(condition, seconds);
        };
        ASSERT_TRUE(terminals->pressUntil(name, "Enter", sent, sampling, 60)) << screen();
    }
    void prompt(const std::string& work, const std::string& text) {
        send(text, [&] { return card(work) && card(work)->lastUserPrompt == text; });
    }

    std::string screen() const { return terminals->screen(name); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    // Seconds Codex's screen says it has been working, or nothing while it says no such thing.
    std::optional<int> workingSeconds() const {
        static const std::regex working(R"(Working \((\d+)s)");
        std::smatch match;
        const std::string text = screen();
        if (!std::regex_search(text, match, working)) return std::nullopt;
        return std::stoi(match[1]);
    }

    const SessionSnapshot* card(const std::string& work) const {
        for (const auto& [id, session] : store.sessionMap()) {
            if (session.source == "codex" && session.cwd == work) return &session;
        }
        return nullptr;
    }
    // The turn ended on the card with the reply.
    bool endedWith(const std::string& work, const std::string& text) const {
        const SessionSnapshot* found = card(work);
        return found && found->status == AgentActivity::finishedFlare && found->lastAssistantMessage == text;
    }
    // A hook of the name landed after the last of the other: the store notes each as it takes it.
    bool landedAfter(const std::string& earlier, const std::string& later) const {
        std::vector<std::string> landed;
        for (const DiagnosticHookEvent& event : store.recentHookEvents()) landed.push_back(event.eventName);
        const auto at = std::find(landed.rbegin(), landed.rend(), earlier);
        return at != landed.rend() && std::find(landed.rbegin(), at, later) != at;
    }
    std::string described(const std::string& work) const {
        const SessionSnapshot* found = card(work);
        if (!found) return "no card";
        return std::string(rawValue(found->status)) + ", prompt " + found->lastUserPrompt.value_or("none") + ", reply " +
               found->lastAssistantMessage.value_or("none") + ", " + std::to_string(found->recentMessages.size()) + " messages";
    }

    // While `expected` is set, every look at the card that finds it otherwise is kept, with when.
    struct Expected {
        std::string work;
        std::function<std::optional<std::string>(const SessionSnapshot&)> mismatch;
    };
    void sample(const std::string& when) {
        if (!expected) return;
        const SessionSnapshot* found = card(expected->work);
        const std::optional<std::string> wrong = found ? expected->mismatch(*found) : std::optional<std::string>("no card");
        if (wrong && departures.size() < 20) departures.push_back(when + ": " + *wrong + " (" + described(expected->work) + ")");
    }
    // Turns the event loop until the condition holds, looking at the card on every turn.
    bool sampledUntil(const std::function<bool()>& condition, double timeoutSeconds) {
        return runEventLoopUntil(
            [&] {
                sample("while waiting");
                return condition();
            },
            timeoutSeconds);
    }
    std::string departuresText() const {
        std::string text;
        for (const std::string& departure : departures) text += departure + "\n";
        return text;
    }

    static std::optional<std::string> summaryShown(const SessionSnapshot& session) {
        if (session.lastUserPrompt == summary || session.lastAssistantMessage == summary) return "the summary as prompt or reply";
        for (const ChatMessage& message : session.recentMessages) {
            if (message.text.find(summary) != std::string::npos || message.text.find("Another language model") != std::string::npos) {
                return "the summary among the messages";
            }
        }
        return std::nullopt;
    }

    // The records of the rollout Codex writes in its home, in order.
    std::vector<JSON> rollout() const {
        std::vector<JSON> records;
        std::string path;
        if (std::filesystem::exists(codexHome + "/sessions")) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(codexHome + "/sessions")) {
                if (entry.path().extension() == ".jsonl") path = entry.path().string();
            }
        }
        std::istringstream lines(std::string(asStringView(FileContents::read(path).value_or(Bytes()))));
        for (std::string line; std::getline(lines, line);) {
            if (std::optional<JSON> parsed = JSONReading::parse(line); parsed && parsed->is_object()) records.push_back(*parsed);
        }
        return records;
    }
    // Where the rollout holds the user's message of that text, and the first compaction after it.
    static std::pair<std::optional<std::size_t>, std::optional<std::size_t>> compactionAfter(const std::vector<JSON>& records,
                                                                                            const std::string& text) {
        std::optional<std::size_t> message;
        for (std::size_t at = 0; at < records.size(); ++at) {
            const JSON& record = records[at];
            const JSON payload = record.value("payload", JSON::object());
            if (record.value("type", "") == "response_item" && payload.value("role", "") == "user" &&
                payload.value("content", JSON::array()).dump().find(JSON(text).dump()) != std::string::npos) {
                message = at;
            }
            if (message && record.value("type", "") == "compacted") return {message, at};
        }
        return {message, std::nullopt};
    }

    std::optional<std::string> tmux;
    std::unique_ptr<PrivateTmux> terminals;
    const std::string home = environment.file("home");
    const std::string codexHome = environment.file("codex");
    const std::string name = "codex";
    static constexpr int compactionLimit = 20000;
    std::optional<Expected> expected;
    std::vector<std::string> departures;
};

// The stand-in answers the prompt with a command whose reported usage passes the limit; Codex runs
// it, compacts the conversation and goes on with the turn, whose next request the stand-in holds.
TEST_F(CodexCompactionRealPeer, aTurnCodexCompactsOnItsOwnWorksOnWithThePromptUntilItEndsWithItsReply) {
    const std::string work = folder("my_app");
    ModelAPIStandIn api(reply, ModelAPIStandIn::ToolCall{"exec_command", {{"cmd", "echo checked"}}, 2 * compactionLimit, true});
    ASSERT_TRUE(api.listening());
    ASSERT_NO_FATAL_FAILURE(configure(api, work));
    ASSERT_NO_FATAL_FAILURE(start(work));
    api.holdNextReply(std::nullopt);
    const std::string text = "Run the check in my_app";
    ASSERT_NO_FATAL_FAILURE(prompt(work, text));

    expected = Expected{work, [&](const SessionSnapshot& session) -> std::optional<std::string> {
                            if (session.status != AgentActivity::working) return "not working";
                            if (session.lastUserPrompt != text) return "not the user's prompt";
                            return summaryShown(session);
                        }};
    ASSERT_TRUE(sampledUntil([&] { return api.holding() && landedAfter("PreCompact", "SessionStart") && workingSeconds(); }, 60))
        << screen() << "\n" << described(work);
    // Codex works on while its model answers, and the rollout's records of the compaction reach the
    // card a moment after the hooks: the card is looked at for a few seconds of Codex's own clock.
    const int heldFrom = *workingSeconds();
    ASSERT_TRUE(sampledUntil([&] { return workingSeconds().value_or(0) >= heldFrom + 3; }, 30)) << screen();
    const auto [message, compaction] = compactionAfter(rollout(), text);
    EXPECT_TRUE(departures.empty()) << departuresText();
    ASSERT_TRUE(message && compaction) << "Codex compacted after the turn's own message";

    expected.reset();
    api.release();
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWith(work, reply); }, 30)) << described(work) << "\n" << screen();
    const SessionSnapshot& ended = *card(work);
    EXPECT_EQ(ended.lastUserPrompt, text);
    EXPECT_EQ(summaryShown(ended), std::nullopt);
    ASSERT_FALSE(ended.recentMessages.empty());
    EXPECT_EQ(ended.recentMessages.back().text, reply);
    EXPECT_TRUE(std::any_of(ended.recentMessages.begin(), ended.recentMessages.end(),
                            [&](const ChatMessage& each) { return each.isUser && each.text == text; }));
    EXPECT_EQ(store.sessionMap().size(), 1u);
}

// Codex compacts a `/compact` as a task of its own, with no turn of the user's around it, and
// tells of it with a SessionStart only when the next prompt comes, just before that prompt.
TEST_F(CodexCompactionRealPeer, aCompactBetweenTurnsKeepsTheConversationOnTheCard) {
    const std::string work = folder("café");
    ModelAPIStandIn api(reply);
    ASSERT_TRUE(api.listening());
    ASSERT_NO_FATAL_FAILURE(configure(api, work));
    ASSERT_NO_FATAL_FAILURE(start(work));
    const std::string first = "Say what v1.2 changed";
    ASSERT_NO_FATAL_FAILURE(prompt(work, first));
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWith(work, reply); }, 60)) << described(work) << "\n" << screen();
    const std::optional<std::string> transcript = card(work)->transcriptPath;
    ASSERT_TRUE(transcript);
    // Codex refuses a /compact until its own task is over, which its screen tells a moment after
    // the turn's Stop hook.
    ASSERT_TRUE(sampledUntil([&] { return shows("Worked for") && !workingSeconds(); }, 30)) << screen();

    // Codex's screen says it works while it compacts, and so may the card, which keeps the turn it
    // showed and is at rest again once the compaction is over.
    expected = Expected{work, [&](const SessionSnapshot& session) -> std::optional<std::string> {
                            if (session.lastUserPrompt != first) return "not the user's prompt";
                            if (session.lastAssistantMessage != reply) return "not the turn's reply";
                            return summaryShown(session);
                        }};
    ASSERT_NO_FATAL_FAILURE(send("/compact", [&] { return compactionAfter(rollout(), first).second.has_value(); }));
    ASSERT_TRUE(sampledUntil([&] { return landedAfter("PreCompact", "PostCompact") && !workingSeconds(); }, 30)) << screen();
    EXPECT_TRUE(sampledUntil([&] { return card(work)->isAtRest(); }, 30)) << described(work);
    EXPECT_TRUE(departures.empty()) << departuresText();

    const std::string second = "And what comes after it?";
    expected = Expected{work, [&](const SessionSnapshot& session) -> std::optional<std::string> {
                            if (session.transcriptPath != transcript) return "another transcript";
                            if (std::none_of(session.recentMessages.begin(), session.recentMessages.end(),
                                             [&](const ChatMessage& each) { return each.isUser && each.text == first; })) {
                                return "the first turn gone from the messages";
                            }
                            return summaryShown(session);
                        }};
    departures.clear();
    ASSERT_NO_FATAL_FAILURE(prompt(work, second));
    EXPECT_TRUE(sampledUntil([&] { return endedWith(work, reply); }, 30)) << described(work) << "\n" << screen();
    EXPECT_TRUE(landedAfter("PostCompact", "SessionStart"));
    EXPECT_TRUE(departures.empty()) << departuresText();
    EXPECT_EQ(card(work)->lastUserPrompt, second);
    EXPECT_EQ(store.sessionMap().size(), 1u);
}

} // namespace
} // namespace torvel

#endif
