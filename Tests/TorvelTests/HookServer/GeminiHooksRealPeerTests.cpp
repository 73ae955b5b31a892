// The real Gemini CLI from npm (scripts/install-test-agents), interactive in a private tmux, offline
// against a loopback stand-in of its model API, with the hooks the installer writes running the
// built bridge into a real hook server and store: a turn the user interrupts with Gemini's own key
// ends on its card, whether the model was still answering or the app held Gemini's ask, and the
// next prompt's turn ends on the card as usual; in each of Gemini's approval modes, the calls its
// own policy runs without asking, a hand-off to its own subagent among them, go on at once and
// never need the user on the card, and a shell call waits for the card; while Gemini asks in its own
// dialog, the card needs the user; started through a packager's wrapper, the card follows Gemini's
// own process while it idles. Skipped, saying why, without the agent or tmux.
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelTests/HookServer/IdleAgentCard.h"
#include "TorvelTests/HookServer/NeedsYouWatch.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/EventLoop.h"
#include "Support/GeminiAPIStandIn.h"
#include "Support/PackagerWrapperLayout.h"
#include "Support/PrivateTmux.h"
#include "Support/TestAgents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::GeminiAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;
namespace TestAgents = testing::TestAgents;

class GeminiHooksRealPeer : public testing::StoreWithBridge {
protected:
    void SetUp() override {
        if (const auto reason = TestAgents::missingReason("gemini")) GTEST_SKIP() << *reason;
        if (!TestAgents::node()) GTEST_SKIP() << "no node 20 or newer for Gemini CLI";
        tmux = PrivateTmux::program();
        if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
        StoreWithBridge::SetUp();
        std::filesystem::create_directories(home + "/.gemini");
        std::ofstream(home + "/.gemini/settings.json") << R"({"security":{"auth":{"selectedType":"gemini-api-key"}}})";
        InstallerHost host;
        host.homeDir = home;
        host.defaults = UserDefaults::atFilePath(environment.file("installer.json"));
        host.defaults->set(false, "cli_hooks_enabled_claude");
        host.defaults->set(true, "cli_enabled_gemini");
        host.claudeConfigDir = [this] { return home + "/.claude"; };
        host.claudeVersion = [] { return std::optional<std::string>(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        const std::vector<InstallFailure> failures = ConfigInstaller::install(host);
        ASSERT_TRUE(failures.empty()) << failures.front().sentence();
        terminals = std::make_unique<PrivateTmux>(*tmux, environment.file("tmux.sock"));
    }

    // Gemini in a terminal of its own in the folder, once it takes a prompt.
    void start(const std::string& folder, const GeminiAPIStandIn& api, const std::string& approvalMode = "default",
               const std::string& program = TestAgents::program("gemini")) {
        std::filesystem::create_directories(folder);
        const std::string nodeFolder = std::filesystem::path(*TestAgents::node()).parent_path().string();
        const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
        const std::string commandLine =
            "env -i HOME=" + quoted(home) + " PATH=" + quoted(nodeFolder + ":/usr/bin:/bin") +
            " TERM=xterm-256color LANG=C.UTF-8 GEMINI_API_KEY=stand-in GOOGLE_GEMINI_BASE_URL=" + quoted(api.baseURL()) +
            " GEMINI_CLI_TRUST_WORKSPACE=true TORVEL_SOCKET_PATH=" + quoted(environment.socketPath) + " " +
            quoted(program) + " -m gemini-2.5-flash --approval-mode " + approvalMode;
        ASSERT_TRUE(terminals->start(name, folder, commandLine));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows("Type your message"); }, 90)) << screen();
    }

    // A prompt typed into Gemini's box and sent, once its hook brought it to the card. The box
    // takes its Enter only once it has settled on the text; until then a press is lost. Its mark
    // is "*" in yolo mode.
    void prompt(const std::string& folder, const std::string& text) {
        ASSERT_TRUE(terminals->typeLine(name, text, {}));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows("> " + text) || shows("* " + text); }, 30)) << screen();
        const auto sent = [&] { return card(folder) && card(folder)->lastUserPrompt == text; };
        ASSERT_TRUE(terminals->pressUntil(name, "Enter", sent, runEventLoopUntil, 60)) << screen();
    }
    // The turn ended on the card with the reply.
    bool endedWithReply(const std::string& folder, const std::string& reply) const {
        const SessionSnapshot* found = card(folder);
        return found && found->status == AgentActivity::finishedFlare && found->lastAssistantMessage == reply;
    }

    std::string screen() const { return terminals->screen(name); }
    // The card as a failure tells it.
    std::string described(const std::string& folder) const {
        const SessionSnapshot* found = card(folder);
        if (!found) return "no card";
        return std::string(rawValue(found->status)) + (found->flareSuppressed ? " (suppressed)" : "") + ", reply " +
               found->lastAssistantMessage.value_or("none");
    }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    // Gemini's screen has the tool's line marked as run.
    bool showsDone(const std::string& tool) const {
        std::istringstream lines(screen());
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\u2713") != std::string::npos && line.find(tool) != std::string::npos) return true;
        }
        return false;
    }

    const SessionSnapshot* card(const std::string& folder) const {
        for (const auto& [id, session] : store.sessionMap()) {
            if (session.source == "gemini" && session.cwd == folder) return &session;
        }
        return nullptr;
    }
    bool hasStatus(const std::string& folder, AgentActivity status) const {
        const SessionSnapshot* found = card(folder);
        return found && found->status == status;
    }
    // Neither working nor needing the user, with nothing held for it.
    bool atRest(const std::string& folder) const {
        const SessionSnapshot* found = card(folder);
        return found && found->isAtRest() && found->openPrompts.empty() && store.permissions().empty();
    }


    std::optional<std::string> tmux;
    std::unique_ptr<PrivateTmux> terminals;
    testing::NeedsYouWatch needsYou{store};
    const std::string home = environment.file("home");
    const std::string name = "gemini";
};

// Interrupted after the model's first words or before them, alike.
TEST_F(GeminiHooksRealPeer, aTurnInterruptedWhileTheModelAnswersEndsOnTheCardAndTheNextOneEndsAsUsual) {
    GeminiAPIStandIn api("Hello from the stand-in.");
    ASSERT_TRUE(api.listening());
    const std::string folder = environment.file("work/my_app");
    start(folder, api);
    int turn = 0;
    for (const std::optional<std::string>& firstWords : {std::optional<std::string>("Well, "), std::optional<std::string>()}) {
        SCOPED_TRACE(firstWords ? "after the first words" : "before the first words");
        const std::string text = "Say hello, take " + std::to_string(++turn);
        api.holdNextGeneration(firstWords);
        prompt(folder, text);
        ASSERT_TRUE(runEventLoopUntil([&] { return api.holding() && (!firstWords || shows("Well,")); }, 60)) << screen();
        ASSERT_TRUE(hasStatus(folder, AgentActivity::working)) << "the turn runs on the card";

        ASSERT_TRUE(terminals->type(name, {"Escape"}));
        EXPECT_TRUE(runEventLoopUntil([&] { return !api.holding() && atRest(folder); }, 5)) << described(folder) << "\n" << screen();
        EXPECT_TRUE(card(folder)->flareSuppressed) << "an interrupted turn ends without the just-finished flourish";
        EXPECT_TRUE(card(folder)->interrupted);
    }

    prompt(folder, "Say hello again");
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, "Hello from the stand-in."); }, 60))
        << described(folder) << "\n" << screen();
    EXPECT_FALSE(card(folder)->flareSuppressed) << "a turn that ran to its end flares";
    EXPECT_EQ(store.sessionMap().size(), 1u);
}

// Gemini keeps running the hook of its ask after the user cancels it, so the app lets the ask go:
// the card offers no answer to a call Gemini dropped, and the bridge ends without one.
TEST_F(GeminiHooksRealPeer, aTurnInterruptedWhileTheAppHoldsItsAskLetsTheAskGo) {
    const std::string folder = environment.file("work/v1.2");
    const std::string target = folder + "/touched";
    GeminiAPIStandIn api("The file is dealt with.",
                         {{"run_shell_command", {{"command", "touch " + target}, {"description", "Touch"}}}});
    ASSERT_TRUE(api.listening());
    start(folder, api);
    prompt(folder, "Touch the file");
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 60)) << screen();
    ASSERT_TRUE(hasStatus(folder, AgentActivity::needsInput));
    ASSERT_TRUE(runEventLoopUntil([&] { return shows("Executing Hook"); }, 30)) << screen();

    ASSERT_TRUE(terminals->type(name, {"Escape"}));
    EXPECT_TRUE(runEventLoopUntil([&] { return atRest(folder); }, 10)) << described(folder) << "\n" << screen();
    EXPECT_TRUE(card(folder)->flareSuppressed);
    // Gemini's hook is over: its screen no longer waits for the bridge.
    EXPECT_TRUE(runEventLoopUntil([&] { return !shows("Executing Hook"); }, 10)) << screen();
    EXPECT_FALSE(std::filesystem::exists(target));

    // The next prompt asks again; the card's answer is the one Gemini acts on, and its turn ends.
    // (Gemini reads only a hook's refusal: its own prompt follows an allowance.)
    prompt(folder, "Touch it now");
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 60)) << screen();
    store.denyPermission(store.permissions().front().promptId);
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, "The file is dealt with."); }, 60))
        << described(folder) << "\n" << screen();
    EXPECT_FALSE(std::filesystem::exists(target));
}

// In its default mode Gemini asks about a shell call in its own dialog after the card's Allow, and
// tells of the dialog just before it shows it: the card needs the user while the dialog shows, with
// the command it asks about, and not once it is answered in Gemini's terminal.
TEST_F(GeminiHooksRealPeer, whileGeminisOwnDialogShowsTheCardNeedsYouAndNotOnceItIsAnswered) {
    const std::string folder = environment.file("work/my_app");
    const std::string target = folder + "/touched";
    const std::string reply = "The file is dealt with.";
    GeminiAPIStandIn api(reply, {{"run_shell_command", {{"command", "touch " + target}, {"description", "Touch"}}}});
    ASSERT_TRUE(api.listening());
    start(folder, api);
    struct Answer {
        const char* label;
        const char* key;  // in Gemini's dialog
        bool runs;
    };
    for (const Answer& answer : {Answer{"allowed once", "Enter", true}, Answer{"cancelled", "Escape", false}}) {
        SCOPED_TRACE(answer.label);
        std::filesystem::remove(target);
        prompt(folder, std::string("Touch the file, ") + answer.label);
        ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 60)) << screen();
        store.approvePermission(false, store.permissions().front().promptId);

        ASSERT_TRUE(runEventLoopUntil([&] { return shows("Allow execution of"); }, 30)) << screen();
        EXPECT_TRUE(runEventLoopUntil([&] { return hasStatus(folder, AgentActivity::needsInput); }, 10))
            << "the card needs the user while Gemini waits in its dialog: " << described(folder);
        EXPECT_TRUE(store.permissions().empty()) << "the answer is Gemini's to take, in its terminal";
        EXPECT_EQ(card(folder)->toolDescription, "touch " + target);
        EXPECT_FALSE(std::filesystem::exists(target));

        // Like its prompt box, the dialog may miss an early key.
        ASSERT_TRUE(terminals->pressUntil(
            name, answer.key, [&] { return !shows("Allow execution of"); }, runEventLoopUntil, 30))
            << screen();
        if (answer.runs) {
            EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply); }, 60))
                << described(folder) << "\n" << screen();
            EXPECT_FALSE(card(folder)->flareSuppressed);
        } else {
            // Gemini ends the turn and says so only in its chat file.
            EXPECT_TRUE(runEventLoopUntil([&] { return atRest(folder); }, 30)) << described(folder) << "\n" << screen();
            EXPECT_TRUE(card(folder)->flareSuppressed) << "a cancelled turn ends without the just-finished flourish";
        }
        EXPECT_TRUE(card(folder)->openPrompts.empty());
        EXPECT_EQ(std::filesystem::exists(target), answer.runs) << screen();
    }
}

// Started through a packager's wrapper as Nix wraps a node program ("bin/gemini" execs
// "bin/.gemini-wrapped", a link to the package's entry script), Gemini is node running the hidden
// name: the card follows that process, never a shell that ran one of Gemini's hooks, and stays live
// and saved while Gemini idles at its prompt.
TEST_F(GeminiHooksRealPeer, aCardStartedThroughAPackagersWrapperFollowsGeminiWhileItIdles) {
    const std::string package = environment.file("nix/store/7kq1xd-gemini-cli");
    const std::optional<std::string> wrapper = testing::PackagerWrapperLayout::wrap(
        package, "gemini", TestAgents::program("gemini"), testing::PackagerWrapperLayout::Wrapped::script);
    ASSERT_TRUE(wrapper);
    const std::string reply = "Hello from the stand-in.";
    GeminiAPIStandIn api(reply);
    ASSERT_TRUE(api.listening());
    const std::string folder = environment.file("work/café");
    start(folder, api, "default", *wrapper);
    prompt(folder, "Say hello");
    ASSERT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply); }, 60)) << described(folder) << "\n" << screen();

    std::string sessionId;
    for (const auto& [id, session] : store.sessionMap()) {
        if (&session == card(folder)) sessionId = id;
    }
    const ProcessReader processes;
    const std::optional<std::int32_t> followed = card(folder)->cliPid;
    ASSERT_TRUE(followed);
    const std::vector<std::string> arguments = processes.arguments(*followed).value_or(std::vector<std::string>());
    const std::string hidden = package + "/bin/.gemini-wrapped";
    EXPECT_TRUE(processes.executablePath(*followed).value_or("").ends_with("/node") &&
                std::find(arguments.begin(), arguments.end(), hidden) != arguments.end())
        << "the card follows " << processes.executablePath(*followed).value_or("(ended)");

    ASSERT_TRUE(testing::IdleAgentCard::outlastsTheLivenessSweep(store, sessionId)) << "the card left while Gemini idled";
    EXPECT_EQ(card(folder)->cliPid, followed);
    EXPECT_TRUE(store.livenessPieces().processMonitors.isMonitored(sessionId));
    EXPECT_TRUE(testing::IdleAgentCard::savedFollowing(sessionId, *followed)) << "the saved card follows Gemini";
}

// One of Gemini's approval modes, as its command line names it, and whether Gemini still asks in
// its own terminal after the card's Allow: it reads only a hook's refusal, so where its own policy
// asks, it asks.
struct ApprovalMode {
    std::string name;
    bool asksAfterAllow;
};
void PrintTo(const ApprovalMode& mode, std::ostream* out) { *out << mode.name; }

class GeminiHooksRealPeerInMode : public GeminiHooksRealPeer, public ::testing::WithParamInterface<ApprovalMode> {};

INSTANTIATE_TEST_SUITE_P(ApprovalModes, GeminiHooksRealPeerInMode,
                         ::testing::Values(ApprovalMode{"default", true}, ApprovalMode{"yolo", false}),
                         [](const ::testing::TestParamInfo<ApprovalMode>& info) { return info.param.name; });

// Gemini's own policy runs its reading, listing and searching tools without asking, in every mode.
TEST_P(GeminiHooksRealPeerInMode, readOnlyCallsGoOnAtOnceAndTheCardNeverNeedsTheUser) {
    const std::string folder = environment.file("work/café");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/notes.txt") << "Buy milk.\n";
    struct ReadOnlyCall {
        GeminiAPIStandIn::ToolCall call;
        std::string shownAs;  // on Gemini's screen
    };
    const std::vector<ReadOnlyCall> calls{
        {{"list_directory", {{"dir_path", folder}}}, "ReadFolder"},
        {{"read_file", {{"file_path", folder + "/notes.txt"}}}, "ReadFile"},
        {{"glob", {{"pattern", "*.txt"}, {"dir_path", folder}}}, "FindFiles"},
        {{"grep_search", {{"pattern", "milk"}, {"dir_path", folder}}}, "SearchText"},
    };
    std::vector<GeminiAPIStandIn::ToolCall> script;
    for (const ReadOnlyCall& call : calls) script.push_back(call.call);
    const std::string reply = "The folder holds notes.txt: buy milk.";
    GeminiAPIStandIn api(reply, script);
    ASSERT_TRUE(api.listening());
    start(folder, api, GetParam().name);
    needsYou.start();

    prompt(folder, "List this folder and read its notes");
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply) || needsYou.sawNeedsYou(); }, 60))
        << described(folder) << "\n" << screen();
    ASSERT_FALSE(needsYou.sawNeedsYou()) << "a call Gemini runs without asking never needs the user\n" << screen();
    EXPECT_EQ(api.toolCallsServed(), static_cast<int>(calls.size()));
    for (const ReadOnlyCall& call : calls) {
        EXPECT_TRUE(runEventLoopUntil([&] { return showsDone(call.shownAs); }, 10)) << call.shownAs << "\n" << screen();
    }
    // Gemini waits for no hook of them: its hooks' line goes once the turn's last hook is through.
    EXPECT_TRUE(runEventLoopUntil([&] { return !shows("Executing Hook"); }, 10)) << screen();
}

// Gemini's model hands codebase exploration to its own subagent first. Gemini's policy allows the
// hand-off without asking in every mode, and the subagent's own calls come to the same hooks.
TEST_P(GeminiHooksRealPeerInMode, aHandOffToGeminisOwnSubagentGoesOnAtOnceAndTheCardNeverNeedsTheUser) {
    const std::string folder = environment.file("work/café");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/notes.txt") << "Buy milk.\n";
    const std::string reply = "The folder holds notes.txt.";
    GeminiAPIStandIn api(
        reply, {{"invoke_agent", {{"agent_name", "codebase_investigator"}, {"prompt", "Map this folder and its notes."}}}},
        {{"list_directory", {{"dir_path", folder}}},
         {"complete_task",
          {{"report",
            {{"SummaryOfFindings", "One notes file."},
             {"ExplorationTrace", nlohmann::json::array({"Listed the folder."})},
             {"RelevantLocations", nlohmann::json::array()}}}}}});
    ASSERT_TRUE(api.listening());
    start(folder, api, GetParam().name);
    needsYou.start();

    prompt(folder, "Map this folder");
    EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply) || needsYou.sawNeedsYou(); }, 60))
        << described(folder) << "\n" << screen();
    ASSERT_FALSE(needsYou.sawNeedsYou()) << "Gemini hands work to its own subagent without asking\n" << screen();
    EXPECT_EQ(api.toolCallsServed(), 3) << "the hand-off, then the subagent's listing and its end";
    EXPECT_TRUE(runEventLoopUntil([&] { return showsDone("codebase_investigator"); }, 10)) << screen();
    std::vector<std::string> tools;
    for (const ToolHistoryEntry& entry : card(folder)->toolHistory) tools.push_back(entry.tool);
    EXPECT_NE(std::find(tools.begin(), tools.end(), "list_directory"), tools.end()) << "the subagent's own call";
    EXPECT_EQ(card(folder)->lastUserPrompt, "Map this folder") << "the card's prompt stays the user's";
    EXPECT_EQ(store.sessionMap().size(), 1u) << "the subagent's calls land on the session's one card";
}

// The card's answer to a shell call: Deny is what Gemini records in every mode, and its turn goes
// on to the model's answer; after Allow, Gemini runs the command at once in yolo mode and asks in
// its own terminal in the default mode.
TEST_P(GeminiHooksRealPeerInMode, aShellCallWaitsForTheCardAndTheCardsAnswerIsWhatTheUserGets) {
    const std::string folder = environment.file("work/my_app");
    const std::string target = folder + "/touched";
    const std::string reply = "The file is dealt with.";
    GeminiAPIStandIn api(reply, {{"run_shell_command", {{"command", "touch " + target}, {"description", "Touch"}}}});
    ASSERT_TRUE(api.listening());
    start(folder, api, GetParam().name);
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "denied");
        prompt(folder, allow ? "Touch the file now" : "Touch the file");
        ASSERT_TRUE(runEventLoopUntil([&] { return !store.permissions().empty(); }, 60)) << screen();
        const PermissionRequest held = store.permissions().front();
        EXPECT_EQ(held.event.toolName, "run_shell_command");
        EXPECT_TRUE(hasStatus(folder, AgentActivity::needsInput)) << described(folder);
        EXPECT_FALSE(std::filesystem::exists(target)) << "Gemini waits for the card";
        if (allow) {
            store.approvePermission(false, held.promptId);
        } else {
            // Gemini hands the refusal to its model and the turn goes on: the card works until
            // the model's answer ends it.
            api.holdNextGeneration(std::nullopt);
            store.denyPermission(held.promptId);
            bool restedEarly = false;
            ASSERT_TRUE(runEventLoopUntil(
                [&] {
                    if (!hasStatus(folder, AgentActivity::working)) restedEarly = true;
                    return api.holding();
                },
                30))
                << screen();
            EXPECT_FALSE(restedEarly) << described(folder);
            EXPECT_TRUE(hasStatus(folder, AgentActivity::working)) << described(folder);
            api.release();
        }
        if (allow && GetParam().asksAfterAllow) {
            ASSERT_TRUE(runEventLoopUntil([&] { return shows("Allow execution of"); }, 30)) << screen();
            EXPECT_FALSE(std::filesystem::exists(target)) << "Gemini waits for its own answer";
            // Its first choice, "Allow once"; like its prompt box, the dialog may miss an early key.
            ASSERT_TRUE(terminals->pressUntil(
                name, "Enter", [&] { return !shows("Allow execution of"); }, runEventLoopUntil, 30))
                << screen();
        }
        EXPECT_TRUE(runEventLoopUntil([&] { return endedWithReply(folder, reply); }, 60)) << described(folder) << "\n" << screen();
        EXPECT_FALSE(card(folder)->flareSuppressed) << "the turn ended as turns end, not as interrupted";
        EXPECT_EQ(std::filesystem::exists(target), allow) << screen();
        EXPECT_TRUE(store.permissions().empty());
    }
}

} // namespace
} // namespace torvel

#endif
