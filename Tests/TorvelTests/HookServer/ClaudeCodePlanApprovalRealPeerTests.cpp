// The real Claude Code from npm (scripts/install-test-agents), interactive in plan mode in a private
// tmux, offline against a loopback stand-in of its model API, with the hooks the installer writes
// running the built bridge into a real hook server and store: the plan it asks the user to approve
// waits on the card, and the card's answer is what Claude Code does with the plan. Skipped, saying
// why, without the agent or tmux.
#include "Torvel/Store/Cards/CardActions.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/StoreWithBridge.h"

#include "Support/ClaudeTestAgent.h"
#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"
#include "Support/PrivateTmux.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::PrivateTmux;
using testing::runEventLoopUntil;
using Decision = CardActions::CardApprovalDecision;
namespace ClaudeTestAgent = testing::ClaudeTestAgent;

constexpr const char* planText = "# Plan\n\n1. Write hello.txt with a greeting.\n2. Say so.\n";
constexpr const char* reply = "Plan approved, on to hello.txt.";
// What Claude Code tells its model once the user approved the plan, and once a hook denied it.
constexpr const char* approvedResult = "User has approved your plan";
constexpr const char* deniedResult = "Permission denied by hook";
// Its own dialog about the plan, which it shows in its terminal while its hook runs and closes once
// the hook decides.
constexpr const char* ownDialog = "Would you like to proceed?";

// The plan file Claude Code asks its model to write, as its plan-mode note in the request names it.
std::string planFilePath(const nlohmann::json& request) {
    const std::string text = request.dump();
    const std::string before = "create your plan at ";
    const std::size_t start = text.find(before);
    if (start == std::string::npos) return "";
    const std::size_t from = start + before.size();
    return text.substr(from, text.find(" using the Write tool", from) - from);
}

class ClaudeCodePlanApprovalRealPeer : public testing::StoreWithBridge {
protected:
    void SetUp() override {
        if (const auto reason = ClaudeTestAgent::missingReason()) GTEST_SKIP() << *reason;
        tmux = PrivateTmux::program();
        if (!tmux) GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
        StoreWithBridge::SetUp();
        InstallerHost host;
        host.homeDir = home;
        host.defaults = UserDefaults::atFilePath(environment.file("installer.json"));
        host.defaults->set(true, "cli_hooks_enabled_claude");
        host.claudeConfigDir = [this] { return home + "/.claude"; };
        host.claudeVersion = [] { return ClaudeTestAgent::version(); };
        host.bundledBridgePath = TORVEL_BRIDGE_BINARY;
        const std::vector<InstallFailure> failures = ConfigInstaller::install(host);
        ASSERT_TRUE(failures.empty()) << failures.front().sentence();
        terminals = std::make_unique<PrivateTmux>(*tmux, environment.file("tmux.sock"));
        folder = environment.file("work/greeting");
        std::filesystem::create_directories(folder);
        folder = std::filesystem::canonical(folder).string();

        // The model writes its plan where Claude Code says, looks its plan tool up (Claude Code
        // offers it only through its tool search) and hands the plan over for approval; its reply
        // after the answer ends the turn, held until the test has seen the turn go on.
        api.answerEachTurnFromNow(
            reply, {ModelAPIStandIn::ToolCall{.name = "Write",
                                              .argumentsFromRequest =
                                                  [](const nlohmann::json& request) {
                                                      return nlohmann::json{{"file_path", planFilePath(request)},
                                                                            {"content", planText}};
                                                  }},
                    ModelAPIStandIn::ToolCall{.name = "ToolSearch",
                                              .arguments = {{"query", "select:ExitPlanMode"}, {"max_results", 1}}},
                    ModelAPIStandIn::ToolCall{.name = "ExitPlanMode",
                                              .argumentsFromRequest = [](const nlohmann::json& request) {
                                                  return nlohmann::json{{"plan", planText},
                                                                        {"planFilePath", planFilePath(request)}};
                                              }}});
        api.holdNextReply(std::nullopt);
        ASSERT_TRUE(api.listening());
    }

    // Claude Code in plan mode in a terminal of its own, once it takes a prompt.
    void start() {
        ClaudeTestAgent::answerFirstRun(home, {folder});
        const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
        std::string commandLine = "env -i";
        for (const auto& [key, value] : ClaudeTestAgent::environment(home, api.baseURL())) {
            commandLine += " " + key + "=" + quoted(value);
        }
        commandLine += " TERM=xterm-256color LANG=C.UTF-8 TORVEL_SOCKET_PATH=" + quoted(environment.socketPath) + " " +
                       quoted(ClaudeTestAgent::program()) + " --permission-mode plan";
        ASSERT_TRUE(terminals->start(name, folder, commandLine));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows("plan mode on"); }, 60)) << screen();
    }

    // The prompt typed and sent: the box takes its Enter only once it has settled on the text.
    void askForAPlan() {
        const std::string text = "Plan a greeting";
        ASSERT_TRUE(terminals->typeLine(name, text, {}));
        ASSERT_TRUE(runEventLoopUntil([&] { return shows(text); }, 30)) << screen();
        ASSERT_TRUE(terminals->pressUntil(
            name, "Enter", [&] { return card() && card()->second.lastUserPrompt == text; }, runEventLoopUntil, 60))
            << screen();
    }

    // The plan held on the card, as Claude Code asked for its approval.
    std::optional<PermissionRequest> heldPlan() {
        if (!runEventLoopUntil([&] { return !store.permissions().empty(); }, 60)) return std::nullopt;
        return store.permissions().front();
    }

    // Claude Code has gone on with the turn after the answer: its model has been asked again, with
    // the plan tool's result, and holds the reply.
    bool wentOnWith(const std::string& result) const {
        if (!api.holding()) return false;
        const std::vector<nlohmann::json> requests = api.requests();
        return !requests.empty() && requests.back().dump().find(result) != std::string::npos;
    }

    // Claude Code has told its Notification hook that the plan waits for the user, as it does a few
    // seconds into its dialog.
    bool notifiedOfThePlan() {
        for (const DiagnosticHookEvent& event : store.recentHookEvents()) {
            if (event.eventName == "Notification" && event.sessionId == card()->first) return true;
        }
        return false;
    }
    // Its terminal has settled after the answer: its dialog closed, in the mode it went on in.
    bool settledIn(const std::string& mode) const { return !shows(ownDialog) && shows(mode); }

    // The card works from the answer to the turn's end: sampled at every turn of the loop.
    void noteSlips() {
        const auto* found = card();
        if (!slipped && found && found->second.status == AgentActivity::needsInput) slipped = described();
    }
    // The held reply let go, the turn ends on the card with it.
    void endTurn() {
        api.release();
        ASSERT_TRUE(runEventLoopUntil(
            [&] {
                noteSlips();
                return card() && card()->second.isAtRest() && card()->second.lastAssistantMessage == reply;
            },
            60))
            << described() << "\n" << screen();
        EXPECT_FALSE(slipped) << "after the answer the card said " << *slipped;
        EXPECT_TRUE(store.permissions().empty());
    }

    const std::pair<const std::string, SessionSnapshot>* card() const {
        for (const auto& entry : store.sessionMap()) {
            if (entry.second.source == "claude" && entry.second.cwd == folder) return &entry;
        }
        return nullptr;
    }
    std::string described() const {
        const auto* found = card();
        if (!found) return "no card";
        return std::string(rawValue(found->second.status)) + ", tool " + found->second.currentTool.value_or("none") +
               ", " + std::to_string(found->second.openPrompts.size()) + " open prompts, reply " +
               found->second.lastAssistantMessage.value_or("none");
    }
    std::string screen() const { return terminals->screen(name); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }

    ModelAPIStandIn api{reply};
    std::optional<std::string> tmux;
    std::unique_ptr<PrivateTmux> terminals;
    const std::string home = environment.file("home");
    const std::string name = "claude";
    std::string folder;
    std::optional<std::string> slipped;
};

// Allow on the card approves the plan: Claude Code takes it at once, closes its own dialog, leaves
// plan mode for its manual mode, and the card works on to the turn's end. Held past Claude Code's
// own notification about the plan, the card still holds the one ask, with its keys.
TEST_F(ClaudeCodePlanApprovalRealPeer, allowFromTheCardApprovesThePlanAndTheTurnEndsOnTheCard) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForAPlan());
    const std::optional<PermissionRequest> held = heldPlan();
    ASSERT_TRUE(held) << described() << "\n" << screen();
    EXPECT_EQ(held->event.toolName, "ExitPlanMode");
    ASSERT_TRUE(held->event.toolInput);
    EXPECT_EQ(JSONReading::string(*held->event.toolInput, "plan"), planText);
    EXPECT_TRUE(JSONReading::string(*held->event.toolInput, "planFilePath"));
    EXPECT_FALSE(held->allowsPersistentApproval) << "Claude Code asks about every plan, whatever rule it keeps";
    ASSERT_TRUE(runEventLoopUntil([&] { return notifiedOfThePlan(); }, 60)) << screen();
    EXPECT_EQ(card()->second.status, AgentActivity::needsInput);
    ASSERT_EQ(card()->second.openPrompts.size(), 1u) << described();
    EXPECT_EQ(card()->second.openPrompts.front().id, held->promptId);
    ASSERT_EQ(store.permissions().size(), 1u);

    ASSERT_TRUE(store.cardActions().answerCardApproval(Decision::allowOnce, held->promptId, 0));
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            noteSlips();
            return wentOnWith(approvedResult);
        },
        30))
        << described() << "\n" << screen();
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            noteSlips();
            return settledIn("manual mode on");
        },
        30))
        << screen();
    EXPECT_FALSE(shows("plan mode on")) << screen();
    EXPECT_EQ(card()->second.status, AgentActivity::working) << described();
    ASSERT_NO_FATAL_FAILURE(endTurn());
}

// Deny keeps Claude Code in plan mode: its model hears of the refusal and the turn ends on the card.
TEST_F(ClaudeCodePlanApprovalRealPeer, denyFromTheCardKeepsPlanMode) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForAPlan());
    const std::optional<PermissionRequest> held = heldPlan();
    ASSERT_TRUE(held) << described() << "\n" << screen();

    ASSERT_TRUE(store.cardActions().answerCardApproval(Decision::deny, held->promptId, 0));
    ASSERT_TRUE(runEventLoopUntil([&] { return wentOnWith(deniedResult); }, 30)) << described() << "\n" << screen();
    ASSERT_TRUE(runEventLoopUntil([&] { return settledIn("plan mode on"); }, 30)) << screen();
    ASSERT_NO_FATAL_FAILURE(endTurn());
    EXPECT_TRUE(shows("plan mode on")) << screen();
}

// With ExitPlanMode in the auto-approve list the plan is approved without asking: the card never
// needs the user, and Claude Code leaves plan mode as after the card's Allow.
TEST_F(ClaudeCodePlanApprovalRealPeer, anAutoApprovedPlanIsApprovedWithoutTheCard) {
    environment.settings->set("ExitPlanMode", "autoApproveTools");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askForAPlan());
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            noteSlips();
            return wentOnWith(approvedResult);
        },
        60))
        << described() << "\n" << screen();
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            noteSlips();
            return settledIn("manual mode on");
        },
        30))
        << screen();
    EXPECT_TRUE(store.permissions().empty());
    ASSERT_NO_FATAL_FAILURE(endTurn());
}

} // namespace
} // namespace torvel

#endif
