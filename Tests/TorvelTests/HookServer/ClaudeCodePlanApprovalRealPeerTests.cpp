// The real Claude Code from npm (scripts/install-test-agents), interactive in plan mode in a private
// tmux, offline against a loopback stand-in of its model API, with the hooks the installer writes
// running the built bridge into a real hook server and store: the plan it asks the user to approve
// waits on the card, and the card's answer is what Claude Code does with the plan. Skipped, saying
// why, without the agent or tmux.
#include "Torvel/Store/Cards/CardActions.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelTests/HookServer/ClaudeCodeInTmux.h"

#include "Support/EventLoop.h"
#include "Support/ModelAPIStandIn.h"

#include <gtest/gtest.h>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::ModelAPIStandIn;
using testing::runEventLoopUntil;
using Decision = CardActions::CardApprovalDecision;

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

class ClaudeCodePlanApprovalRealPeer : public testing::ClaudeCodeInTmux {
protected:
    void SetUp() override {
        ClaudeCodeInTmux::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        folder = workFolder("greeting");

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

    void start() {
        ClaudeCodeInTmux::start(folder, api.baseURL(),
                                {.options = "--permission-mode plan", .readyWhenShown = "plan mode on"});
    }
    void askForAPlan() { prompt(folder, "Plan a greeting"); }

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
    // Claude Code takes the plan as approved: its model hears so, and it leaves plan mode for its
    // manual mode, the card working all the while.
    void goesOnApproved() {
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
        EXPECT_FALSE(shows("plan mode on")) << screen();
    }
    // The held reply let go, the turn ends on the card with it.
    void endTurn() {
        api.release();
        ASSERT_TRUE(runEventLoopUntil(
            [&] {
                noteSlips();
                return endedWithReply(folder, reply);
            },
            60))
            << described() << "\n" << screen();
        EXPECT_FALSE(slipped) << "after the answer the card said " << *slipped;
        EXPECT_TRUE(store.permissions().empty());
    }

    const std::pair<const std::string, SessionSnapshot>* card() const { return ClaudeCodeInTmux::card(folder); }
    std::string described() const {
        const auto* found = card();
        if (!found) return "no card";
        return std::string(rawValue(found->second.status)) + ", tool " + found->second.currentTool.value_or("none") +
               ", " + std::to_string(found->second.openPrompts.size()) + " open prompts, reply " +
               found->second.lastAssistantMessage.value_or("none");
    }

    ModelAPIStandIn api{reply};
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
    ASSERT_NO_FATAL_FAILURE(goesOnApproved());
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
    ASSERT_NO_FATAL_FAILURE(goesOnApproved());
    EXPECT_TRUE(store.permissions().empty());
    ASSERT_NO_FATAL_FAILURE(endTurn());
}

} // namespace
} // namespace torvel

#endif
