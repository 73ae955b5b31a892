// The agents' own programs, from npm, run one turn against a loopback stand-in of their model API
// with the hooks the installer wrote: the real bridge, hook server and store give the turn's card,
// which is held against what the agent wrote in its own files. Without the programs
// (scripts/install-test-agents) each test skips with one line.

#include "Support/AgentRun.h"
#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"
#include "Support/TestAgents.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::AgentRun;
using testing::ModelAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;
namespace TestAgents = testing::TestAgents;

constexpr const char* reply = "Hello from the stand-in.";

std::string text(const std::string& path) {
    return std::string(asStringView(FileContents::read(path).value_or(Bytes())));
}

void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << content;
}

// The JSON lines of a file that parse as objects.
std::vector<JSON> objectLines(const std::string& path) {
    std::vector<JSON> lines;
    std::istringstream stream(text(path));
    for (std::string line; std::getline(stream, line);) {
        if (std::optional<JSON> parsed = JSONReading::parse(line); parsed && parsed->is_object()) lines.push_back(*parsed);
    }
    return lines;
}

class AgentTurnsRealPeer : public testing::StoreWithBridge {
protected:
    void SetUp() override {
        StoreWithBridge::SetUp();
        // The card of every event as it stood when its sound played, that is once the event had landed.
        // The process each card follows at its turn's end, with its parent and executable, while it runs.
        store.services().soundPlayer.handleEvent = [this](const std::string& name) {
            if (name != "Stop") return;
            const ProcessReader processes;
            for (const auto& [id, card] : store.sessionMap()) {
                if (!card.cliPid) continue;
                processAtStop[id] = {*card.cliPid, processes.parentPID(*card.cliPid).value_or(0),
                                     processes.executablePath(*card.cliPid).value_or("")};
            }
        };
    }

    std::string home() const { return environment.file("home"); }

    std::string folder(const std::string& name) const {
        const std::string path = environment.file("work/" + name);
        std::filesystem::create_directories(path);
        return std::filesystem::canonical(path).string();
    }

    // The hooks the app's installer writes for the agent, running the built bridge.
    void installHooks(const std::string& source) {
        InstallerHost host;
        host.homeDir = home();
        host.defaults = UserDefaults::atFilePath(environment.file("installer.json"));
        host.defaults->set(false, "cli_hooks_enabled_claude");
        host.defaults->set(true, "cli_enabled_" + source);
        host.claudeConfigDir = [claude = home() + "/.claude"] { return claude; };
        host.claudeVersion = [] { return std::optional<std::string>(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        const std::vector<InstallFailure> failures = ConfigInstaller::install(host);
        ASSERT_TRUE(failures.empty()) << failures.front().sentence();
    }

    std::map<std::string, std::string> agentEnvironment() const {
        const std::string node = TestAgents::node().value_or("/usr/bin/node");
        return {{"HOME", home()},
                {"XDG_CONFIG_HOME", home() + "/.config"},
                {"XDG_DATA_HOME", home() + "/.local/share"},
                {"XDG_STATE_HOME", home() + "/.local/state"},
                {"XDG_CACHE_HOME", home() + "/.cache"},
                {"TORVEL_SOCKET_PATH", environment.socketPath},
                {"PATH", std::filesystem::path(node).parent_path().string() + ":/usr/bin:/bin"},
                {"TERM", "dumb"},
                {"NO_COLOR", "1"},
                {"LANG", "C.UTF-8"}};
    }

    // Runs the agent to its end, serving its hooks meanwhile.
    void runToItsEnd(AgentRun& agent, const std::string& log) {
        ASSERT_TRUE(agent.started());
        ASSERT_TRUE(runEventLoopUntil([&] { return agent.finished(); }, 180)) << text(log);
        ASSERT_EQ(agent.exitStatus, 0) << text(log);
    }

    // Kimi against the stand-in, trusting every folder, with the app's hooks.
    void configureKimi(const ModelAPIStandIn& standIn) {
        write(home() + "/.kimi-code/config.toml", "default_model = \"standin\"\n\n[providers.standin]\ntype = \"anthropic\"\n"
                                                  "base_url = \"" + standIn.baseURL() + "\"\napi_key = \"x\"\n\n"
                                                  "[models.standin]\nprovider = \"standin\"\nmodel = \"stand-model\"\n"
                                                  "max_context_size = 100000\n\n[workspace]\nrequire_trust = false\n");
        installHooks("kimi");
    }

    static void expectTurnEnded(const SessionSnapshot& card) {
        EXPECT_TRUE(card.status == AgentActivity::finishedFlare || card.status == AgentActivity::idle)
            << "status " << static_cast<int>(card.status);
        EXPECT_TRUE(card.openPrompts.empty());
    }

    bool turnEnded(const std::string& sessionId) const {
        const auto card = store.sessionMap().find(sessionId);
        return card != store.sessionMap().end() &&
               (card->second.status == AgentActivity::finishedFlare || card->second.status == AgentActivity::idle);
    }

    struct FollowedProcess {
        std::int32_t pid = 0;
        std::int32_t parent = 0;
        std::string executable;
    };
    std::map<std::string, FollowedProcess> processAtStop;
};

TEST_F(AgentTurnsRealPeer, aKimiTurnEndsOnItsCardWithItsPromptReplyAndModel) {
    if (const auto reason = TestAgents::missingReason("kimi")) GTEST_SKIP() << *reason;
    ModelAPIStandIn standIn(reply);
    ASSERT_TRUE(standIn.listening());
    configureKimi(standIn);
    const std::string work = folder("my_app.v2");
    const std::string log = environment.file("kimi.log");
    AgentRun kimi({TestAgents::program("kimi"), "-p", "say hi"}, work, agentEnvironment(), log);
    runToItsEnd(kimi, log);

    const std::vector<JSON> index = objectLines(home() + "/.kimi-code/session_index.jsonl");
    ASSERT_EQ(index.size(), 1u) << text(log);
    const std::string sessionId = index[0].value("sessionId", "");
    std::optional<std::string> model;
    for (const JSON& line : objectLines(index[0].value("sessionDir", "") + "/agents/main/wire.jsonl")) {
        if (line.value("type", "") == "turn.ended") model = line["replyModel"].value("model", "");
    }
    ASSERT_EQ(store.sessionMap().size(), 1u);
    ASSERT_TRUE(store.sessionMap().contains(sessionId)) << sessionId;
    const SessionSnapshot& card = store.sessionMap().at(sessionId);
    expectTurnEnded(card);
    EXPECT_EQ(card.lastUserPrompt, "say hi");
    EXPECT_EQ(card.lastAssistantMessage, reply);
    // The card shows its conversation, the reply last.
    ASSERT_FALSE(card.recentMessages.empty());
    EXPECT_FALSE(card.recentMessages.back().isUser);
    EXPECT_EQ(card.recentMessages.back().text, reply);
    EXPECT_EQ(card.model, model);
    EXPECT_EQ(card.cwd, work);
    EXPECT_EQ(card.cliPid, kimi.process) << "the wrapper execs the node that runs Kimi";
    EXPECT_TRUE(card.subagents.empty());
}

// Kimi asks in its own terminal and reads no answer from its hook: while it asks, its card needs
// the user, and once the user answers in Kimi the command runs and the turn ends.
TEST_F(AgentTurnsRealPeer, whileKimiAsksItsCardNeedsYouUntilTheAnswerInKimi) {
    if (const auto reason = TestAgents::missingReason("kimi")) GTEST_SKIP() << *reason;
    const std::optional<std::string> tmux = PrivateTmux::program();
    if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    const std::string made = environment.file("made-by-kimi");
    ModelAPIStandIn standIn(reply, ModelAPIStandIn::ToolCall{"Bash", {{"command", "touch " + made}, {"description", "make a file"}}});
    ASSERT_TRUE(standIn.listening());
    configureKimi(standIn);
    const std::string work = folder("plainfolder");
    std::string commandLine = "env -i";
    for (const auto& [name, value] : agentEnvironment()) {
        if (name != "TERM") commandLine += " " + name + "='" + value + "'";
    }
    commandLine += " TERM=xterm-256color '" + TestAgents::program("kimi") + "'";
    const PrivateTmux terminals(*tmux, environment.file("tmux.sock"));
    ASSERT_TRUE(terminals.start("kimi", work, commandLine));
    ASSERT_TRUE(runEventLoopUntil([&] { return terminals.screen("kimi").find("context:") != std::string::npos; }, 60))
        << terminals.screen("kimi");
    ASSERT_TRUE(terminals.typeLine("kimi", "make a file", {}));
    ASSERT_TRUE(runEventLoopUntil([&] { return terminals.screen("kimi").find("make a file") != std::string::npos; }, 30));
    // The prompt box takes its Enter once it has settled on the text; until then a press is lost.
    ASSERT_TRUE(terminals.pressUntil("kimi", "Enter", [&] { return !store.sessionMap().empty(); }, runEventLoopUntil, 60))
        << terminals.screen("kimi");
    const std::string sessionId = store.sessionMap().begin()->first;

    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().at(sessionId).status == AgentActivity::needsInput; }, 60))
        << terminals.screen("kimi");
    // Kimi tells of its ask just before it draws it.
    ASSERT_TRUE(runEventLoopUntil([&] { return terminals.screen("kimi").find("Run this command?") != std::string::npos; }, 30))
        << terminals.screen("kimi");
    EXPECT_EQ(store.sessionMap().at(sessionId).status, AgentActivity::needsInput);
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_EQ(store.sessionMap().at(sessionId).currentTool, "Bash");
    EXPECT_TRUE(store.permissions().empty()) << "nothing holds an ask Kimi reads no answer to";

    ASSERT_TRUE(terminals.type("kimi", {"1"}));   // "Approve once"
    ASSERT_TRUE(runEventLoopUntil([&] { return turnEnded(sessionId); }, 60)) << terminals.screen("kimi");
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_EQ(store.sessionMap().at(sessionId).lastAssistantMessage, reply);
    EXPECT_TRUE(store.sessionMap().at(sessionId).openPrompts.empty());
}

TEST_F(AgentTurnsRealPeer, aDroidExecCardShowsTheModelDroidUsed) {
    if (const auto reason = TestAgents::missingReason("droid")) GTEST_SKIP() << *reason;
    ModelAPIStandIn standIn(reply);
    ASSERT_TRUE(standIn.listening());
    write(home() + "/.factory/settings.json",
          JSON({{"customModels", JSON::array({{{"model", "stand-model"}, {"displayName", "Stand"},
                                               {"baseUrl", standIn.baseURL()}, {"apiKey", "x"},
                                               {"provider", "anthropic"}}})}})
              .dump(2));
    installHooks("droid");
    const std::string work = folder("plainfolder");
    const std::string log = environment.file("droid.log");
    AgentRun droid({TestAgents::program("droid"), "exec", "-m", "custom:stand-model", "say hi"}, work, agentEnvironment(), log);
    runToItsEnd(droid, log);

    // droid ends its session with its run; the card stays as a finished one, its prompt and reply
    // read from the transcript that droid's hooks named.
    ASSERT_EQ(store.sessionMap().size(), 1u) << text(log);
    const std::string sessionId = store.sessionMap().begin()->first;
    ASSERT_TRUE(runEventLoopUntil([&] { return store.sessionMap().begin()->second.lastAssistantMessage.has_value(); }, 30));
    const SessionSnapshot& card = store.sessionMap().at(sessionId);
    ASSERT_TRUE(card.transcriptPath && card.transcriptPath->ends_with("/" + sessionId + ".jsonl"));
    const std::string& transcript = *card.transcriptPath;
    const std::optional<JSON> settings =
        JSONReading::parse(text(transcript.substr(0, transcript.size() - 6) + ".settings.json"));
    ASSERT_TRUE(settings && settings->contains("model"));
    EXPECT_EQ(card.model, settings->value("model", "")) << "droid writes the model it uses after the session starts";
    expectTurnEnded(card);
    EXPECT_EQ(card.lastUserPrompt, "say hi");
    EXPECT_EQ(card.lastAssistantMessage, reply);
    EXPECT_EQ(card.cwd, work);
    // At the turn's end the card followed the droid program that ran the session: the program npm
    // linked, where its install put droid's own binary there, else the child of npm's node launcher.
    ASSERT_TRUE(processAtStop.contains(sessionId));
    const FollowedProcess& followed = processAtStop[sessionId];
    EXPECT_TRUE(followed.pid == droid.process || followed.parent == droid.process)
        << followed.pid << " (parent " << followed.parent << ") for droid " << droid.process;
    EXPECT_EQ(std::filesystem::path(followed.executable).filename(), "droid");
}

TEST_F(AgentTurnsRealPeer, aCodeBuddyRunIsOneCardThatEndsItsTurnWithItsReplyAndModel) {
    if (const auto reason = TestAgents::missingReason("codebuddy")) GTEST_SKIP() << *reason;
    ModelAPIStandIn standIn(reply);
    ASSERT_TRUE(standIn.listening());
    std::filesystem::create_directories(home() + "/.codebuddy");
    installHooks("codebuddy");
    const std::string work = folder("plainfolder");
    const std::string log = environment.file("codebuddy.log");
    std::map<std::string, std::string> environmentOfRun = agentEnvironment();
    environmentOfRun["CODEBUDDY_API_KEY"] = "x";
    environmentOfRun["CODEBUDDY_BASE_URL"] = standIn.baseURL() + "/v1";
    AgentRun codebuddy({TestAgents::program("codebuddy"), "-p", "say hi"}, work, environmentOfRun, log);
    runToItsEnd(codebuddy, log);

    ASSERT_EQ(store.sessionMap().size(), 1u) << "its sign-in notice before the session makes no card of its own";
    const auto& [sessionId, card] = *store.sessionMap().begin();
    std::optional<std::string> model;
    for (const JSON& line : objectLines(card.transcriptPath.value_or(""))) {
        if (line.value("role", "") == "assistant") model = line["providerData"].value("model", "");
    }
    EXPECT_TRUE(card.transcriptPath && card.transcriptPath->ends_with("/" + sessionId + ".jsonl"));
    expectTurnEnded(card);
    EXPECT_EQ(card.lastUserPrompt, "say hi");
    EXPECT_EQ(card.lastAssistantMessage, reply);
    EXPECT_EQ(card.model, model);
    EXPECT_EQ(card.cwd, work);
    EXPECT_EQ(card.cliPid, codebuddy.process);
}

// CodeBuddy Code waits for the answer of its "PermissionRequest" hook before it would ask its own
// permission handler. Its package holds only the headless program, which asks permission only with
// a handler to ask, so it runs here under the SDK's own query with a handler that would refuse and
// says when it was asked: the card needs the user, and the card's answer is the one CodeBuddy acts on.
TEST_F(AgentTurnsRealPeer, aCodeBuddyAskIsAnsweredFromTheCard) {
    if (const auto reason = TestAgents::missingReason("codebuddy")) GTEST_SKIP() << *reason;
    const std::string sdk = TestAgents::folder() + "/node_modules/@tencent-ai/agent-sdk";
    const std::string script = environment.file("query.mjs");
    write(script, "import { query } from '" + sdk + "/lib/index.js';\n"
                  "let asked = 0;\n"
                  "const run = query({ prompt: 'make a file', options: { cwd: process.cwd(), settingSources: ['user'],\n"
                  "  pathToCodebuddyCode: '" + sdk + "/cli/bin/codebuddy',\n"
                  "  canUseTool: async () => { asked += 1; return { behavior: 'deny', message: 'no' }; } } });\n"
                  "for await (const message of run) {}\n"
                  "console.log('handler asked ' + asked);\n");
    std::filesystem::create_directories(home() + "/.codebuddy");
    installHooks("codebuddy");
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allow" : "deny");
        const std::string made = environment.file(allow ? "allowed" : "denied");
        ModelAPIStandIn standIn(reply, ModelAPIStandIn::ToolCall{"Bash", {{"command", "touch " + made}, {"description", "make a file"}}});
        ASSERT_TRUE(standIn.listening());
        std::map<std::string, std::string> environmentOfRun = agentEnvironment();
        environmentOfRun["CODEBUDDY_API_KEY"] = "x";
        environmentOfRun["CODEBUDDY_BASE_URL"] = standIn.baseURL() + "/v1";
        const std::string log = environment.file(std::string("codebuddy-") + (allow ? "allow" : "deny") + ".log");
        AgentRun codebuddy({TestAgents::node().value_or("/usr/bin/node"), script}, folder("plainfolder"), environmentOfRun, log);
        ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1 || codebuddy.finished(); }, 120)) << text(log);
        ASSERT_EQ(store.permissions().size(), 1u) << text(log);
        const PermissionRequest& ask = store.permissions().front();
        EXPECT_EQ(ask.event.toolName, "Bash");
        ASSERT_TRUE(ask.event.sessionId);
        EXPECT_EQ(store.sessionMap().at(*ask.event.sessionId).status, AgentActivity::needsInput);
        EXPECT_FALSE(std::filesystem::exists(made));

        const std::string promptId = ask.promptId;
        if (allow) {
            store.approvePermission(false, promptId);
        } else {
            store.denyPermission(promptId);
        }
        runToItsEnd(codebuddy, log);
        EXPECT_EQ(std::filesystem::exists(made), allow);
        EXPECT_NE(text(log).find("handler asked 0"), std::string::npos) << text(log);
    }
}

} // namespace
} // namespace torvel

#endif
