/*
 * Sends hook requests through the real bridge program into a running AppDelegate, answers them by
 * clicking the QML cards, and checks what the bridge prints back to the agent. Every request
 * follows the same path: BridgeRun starts the bridge, the hook server files the request in the
 * store, a card model shows it, and a click releases the reply. App and cards share the test's
 * event loop, so each wait has to turn that loop. The tests are built only when
 * TORVEL_BRIDGE_BINARY is defined.
 */
#include "TorvelTests/Store/OwnedStore.h"
#include "Torvel/Approvals/ApprovalCardModel.h"
#include "Torvel/Approvals/QuestionCardModel.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/Shell/AppDelegate.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelTests/Approvals/CardViewDriver.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::BridgeRun;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;
using testing::ViewHost;

// The real app on the test's event loop, asked by the real bridge, answered through the cards.
class ApprovalCardBridge : public testing::ChromeViewTest {
protected:
    // The view fixture is set up first, and the config directory exists before the app launches. A
    // bridge can reach the app only once the hook server listens, so a failure there stops the
    // test at this point.
    void SetUp() override {
        testing::ChromeViewTest::SetUp();
        std::filesystem::create_directories(environment.file("config"));
        delegate = std::make_unique<AppDelegate>(fakes.services());
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(delegate->hookServer() && delegate->hookServer()->isListening());
    }

    // Joins the values into the JSON without escaping, so callers must pass text with no quotes or
    // backslashes. The session id also ends the working directory: "s-a" gives "/w/s-a".
    static std::string permissionRequest(const std::string& sessionId, const std::string& command) {
        return R"({"hook_event_name":"PermissionRequest","session_id":")" + sessionId +
               R"(","tool_name":"Bash","tool_input":{"command":")" + command + R"("},"cwd":"/w/)" + sessionId + R"("})";
    }

    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    // Declared after the environment and the fake services, so the app is torn down before them.
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(ApprovalCardBridge, theCardsKeysSendEachAgentExactlyItsBodyAndDismissSendsNothing) {
    AppState& appState = delegate->appState();
    StoreCore& store = testing::plainSide(appState);
    // Each request must reach the store before the next bridge starts; otherwise separate
    // processes could arrive in another order and the clicks would answer the wrong agent.
    BridgeRun dismissed(environment.bridgeEnvironment(), permissionRequest("s-a", "rm -rf build"));
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    BridgeRun allowed(environment.bridgeEnvironment(), permissionRequest("s-b", "ls -la"));
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 2; }, 10));
    // One at a time, so the queue holds them in this order: each key below answers the head.
    BridgeRun always(environment.bridgeEnvironment(), permissionRequest("s-c", "make"));
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 3; }, 10));
    BridgeRun denied(environment.bridgeEnvironment(), permissionRequest("s-d", "make install"));
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 4; }, 10));
    // A request may or may not have opened its card already; asking for the next pending one
    // brings both cases to the same start.
    if (store.surface().kind() != IslandSurface::Kind::approvalCard) store.pendingAsks().showNextPending();
    ASSERT_EQ(store.surface(), IslandSurface::approvalCard("s-a"));

    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 220));
    EXPECT_EQ(testing::textOf(view.item("approvalQueueTag")), QStringLiteral("1/4"));
    EXPECT_EQ(testing::textOf(view.item("toolDetailText")), QStringLiteral("rm -rf build"));

    testing::clickCard(view, "approvalKey_dismiss");
    // A fixed wait, because the point is that nothing arrives: the bridge gets time to print a
    // reply it must not get.
    runEventLoopFor(0.2);
    EXPECT_FALSE(dismissed.poll()) << "a dismissed request stays pending";
    // Dismissing keeps the request in the queue, so the count stays at 4 and only the head
    // changes.
    EXPECT_EQ(store.permissions().size(), 4u);
    // The next request moved to the head, and the card shows what the hot keys would answer.
    ASSERT_EQ(store.surface(), IslandSurface::approvalCard("s-b"));
    // Card and store must agree on the head, or a click could answer a different request from the
    // one shown.
    EXPECT_EQ(store.permissions().front().promptId, *model.promptId());
    EXPECT_EQ(testing::textOf(view.item("toolDetailText")), QStringLiteral("ls -la"));

    struct Answer {
        const char* key;
        BridgeRun* bridge;
        std::string body;
    };
    // In queue order, since each click answers whichever request is at the head: s-b, then s-c,
    // then s-d.
    const std::vector<Answer> answers{
        {"approvalKey_allowOnce", &allowed, StatusReplies::allow()},
        {"approvalKey_always", &always, StatusReplies::claudeAlwaysAllow("Bash")},
        {"approvalKey_deny", &denied, StatusReplies::deny()},
    };
    // The dismissed request still counts, so the tag reads 1/4, 1/3 and 1/2 in turn and one
    // request is left at the end.
    std::size_t waiting = 4;
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.key);
        EXPECT_EQ(testing::textOf(view.item("approvalQueueTag")), QString::number(1) + "/" + QString::number(waiting));
        testing::clickCard(view, answer.key);
        ASSERT_TRUE(runEventLoopUntil([&] { return answer.bridge->poll(); }, 10));
        EXPECT_EQ(answer.bridge->exitStatus, 0);
        // Compared as raw text, so the agent must get exactly these bytes.
        EXPECT_EQ(answer.bridge->printed, answer.body);
        --waiting;
        EXPECT_EQ(store.permissions().size(), waiting);
    }
    // Always adds a session rule for the whole tool, in the form Claude Code keeps: its name alone.
    EXPECT_EQ(JSONReading::parse(StatusReplies::claudeAlwaysAllow("Bash")),
              JSONReading::parse(R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{)"
                                 R"("behavior":"allow","updatedPermissions":[{"type":"addRules","behavior":"allow",)"
                                 R"("destination":"session","rules":[{"toolName":"Bash"}]}]}}})"));
    // The three answers did not leak to the dismissed bridge, which is still running and has
    // printed nothing.
    EXPECT_FALSE(dismissed.poll());
    EXPECT_TRUE(dismissed.printed.empty());
}

TEST_F(ApprovalCardBridge, aCodexCommandNamesTheRuleAlwaysStoresAndTheBridgeGetsTheAllow) {
    AppState& appState = delegate->appState();
    StoreCore& store = testing::plainSide(appState);
    // The third argument names the agent, so the same request body is handled as one from Codex.
    BridgeRun codex(environment.bridgeEnvironment(), permissionRequest("s-x", "git status --short"), "codex");
    ASSERT_TRUE(runEventLoopUntil([&] { return store.permissions().size() == 1; }, 10));
    if (store.surface().kind() != IslandSurface::Kind::approvalCard) store.pendingAsks().showNextPending();

    ApprovalCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/ApprovalBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 240));
    testing::settleCard(view);
    // The card spells out the rule before the click, so the user sees how far the permission
    // reaches: each command that begins with these words.
    EXPECT_EQ(testing::textOf(view.item("approvalAlwaysRule")),
              QStringLiteral("Always Allow lets Codex run commands starting with: git status --short"));
    testing::clickCard(view, "approvalKey_always");
    ASSERT_TRUE(runEventLoopUntil([&] { return codex.poll(); }, 10));
    EXPECT_EQ(codex.exitStatus, 0);
    // The agent gets a plain allow, as for a single approval. The lasting part is the rules file
    // read below, where the command appears as three separate words.
    EXPECT_EQ(JSONReading::parse(codex.printed), JSONReading::parse(StatusReplies::allow())) << codex.printed;

    std::ifstream rules(environment.file("codex/rules/torvel.rules"));
    std::stringstream text;
    text << rules.rdbuf();
    EXPECT_EQ(text.str(), "# Added by Skerrow when \"Always Allow\" is clicked for Codex.\n"
                          "prefix_rule(\n"
                          "    pattern = [\"git\", \"status\", \"--short\"],\n"
                          "    decision = \"allow\",\n"
                          "    justification = \"Allowed from Skerrow Always Allow\",\n"
                          ")\n");
}

TEST_F(ApprovalCardBridge, codexsTrustFollowsItsRecordsAndTheHooksThatArrive) {
    const std::string hooks = environment.file("codex/hooks.json");
    // Registers the expected hook command but writes no trust record, so the model has to settle
    // on waiting for permission.
    std::ofstream(hooks) << R"({"hooks":{"PreToolUse":[{"hooks":[{"type":"command","command":")"
                         << CodexHookTrustDetector::expectedCommand() << R"("}]}]}})";
    CodexHookTrustModel& trust = CodexHookTrustModel::shared();
    // The model is shared by the whole process and starts following these files once armed; the
    // disarm() at the end keeps it from running on into later tests.
    trust.arm();
    ASSERT_TRUE(runEventLoopUntil([&] { return trust.stateLineText() == QStringLiteral("Waiting for your permission"); }, 10));
    EXPECT_TRUE(trust.showsTerminalCaption());
    EXPECT_FALSE(trust.presentation()) << "no desktop app here, no prompt";

    // Codex records its trust: the row says so about a second later.
    std::ofstream(environment.file("codex/config.toml"))
        << "[hooks.state.\"" << environment.file("codex/hooks.json") << ":pre_tool_use:0:0\"]\ntrusted_hash = \"sha256:1\"\n";
    ASSERT_TRUE(runEventLoopUntil([&] { return trust.stateLineText() == QStringLiteral("Connected"); }, 10));

    // A fresh home: a Stop hook proves nothing, a PreToolUse one through the bridge does.
    std::filesystem::remove(environment.file("codex/config.toml"));
    // Deleting the record must bring the model back to waiting, so the "Connected" seen further
    // down can come only from a hook that arrived.
    ASSERT_TRUE(runEventLoopUntil([&] { return trust.state().waitsForTrust(); }, 10));
    // Sends one hook as Codex and waits until the bridge has ended, so it has been delivered
    // before the trust state is checked.
    const auto hook = [&](const std::string& event) {
        BridgeRun run(environment.bridgeEnvironment(),
                      R"({"hook_event_name":")" + event + R"(","session_id":"s-t","cwd":"/w/t","tool_name":"Bash","tool_input":{}})",
                      "codex");
        EXPECT_TRUE(runEventLoopUntil([&] { return run.poll(); }, 10));
    };
    hook("Stop");
    // Gives a wrong change of state time to show before checking that the model still waits.
    runEventLoopFor(0.2);
    EXPECT_TRUE(trust.state().waitsForTrust());
    hook("PreToolUse");
    EXPECT_TRUE(runEventLoopUntil([&] { return trust.stateLineText() == QStringLiteral("Connected"); }, 10));
    trust.disarm();
}

TEST_F(ApprovalCardBridge, twoQuestionsAnsweredOnTheCardReachTheAgentTogether) {
    AppState& appState = delegate->appState();
    StoreCore& store = testing::plainSide(appState);
    // One request with two questions: the first takes a single choice and the second takes
    // several, which covers both kinds of row.
    const std::string ask =
        R"({"hook_event_name":"PermissionRequest","session_id":"s-q","tool_name":"AskUserQuestion","cwd":"/w/q",)"
        R"("tool_input":{"questions":[)"
        R"({"question":"Which layout?","header":"Layout","multiSelect":false,"options":[{"label":"Tabs","description":"One per file"},{"label":"Split"}]},)"
        R"({"question":"Which colours?","header":"Colours","multiSelect":true,"options":[{"label":"Red"},{"label":"Green"},{"label":"Blue"}]}]}})";
    BridgeRun bridge(environment.bridgeEnvironment(), ask);
    ASSERT_TRUE(runEventLoopUntil([&] { return store.questions().size() == 1; }, 10));
    if (store.surface().kind() != IslandSurface::Kind::questionCard) store.pendingAsks().showNextPending();
    ASSERT_EQ(store.surface(), IslandSurface::questionCard("s-q"));

    QuestionCardModel model(appState);
    ViewHost view(QStringLiteral("Approvals/QuestionBar.qml"), {{"model", QVariant::fromValue(&model)}}, QSize(440, 320));
    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Which layout?"));
    EXPECT_EQ(testing::textOf(view.item("questionPositionTag")), QStringLiteral("1/2"));
    ASSERT_EQ(view.items("questionOptionRow").size(), 3u) << "two options and Other";
    // Index 1 is "Split". A single-choice click is enough to move on to the second question, with
    // no confirm key.
    testing::clickCard(view, "questionOptionRow", 1);

    EXPECT_EQ(testing::textOf(view.item("questionText")), QStringLiteral("Which colours?"));
    // The card has just changed to another question, so it is left to settle before its rows are
    // counted and clicked.
    testing::settleCard(view);
    // Three colours and one further row.
    ASSERT_EQ(view.items("questionCheckRow").size(), 4u);
    // Blue is clicked before Red, yet the reply below reads "Red, Blue": the answer follows the
    // order of the options and not of the clicks.
    testing::clickCard(view, "questionCheckRow", 2);
    testing::clickCard(view, "questionCheckRow", 0);
    EXPECT_FALSE(bridge.poll()) << "nothing is sent before the last item is confirmed";
    testing::clickCard(view, "questionKey_confirm");

    ASSERT_TRUE(runEventLoopUntil([&] { return bridge.poll(); }, 10));
    EXPECT_EQ(bridge.exitStatus, 0);
    const std::optional<JSON> reply = JSONReading::parse(bridge.printed);
    ASSERT_TRUE(reply) << bridge.printed;
    EXPECT_EQ((*reply)["hookSpecificOutput"]["decision"]["behavior"], "allow") << bridge.printed;
    // Both answers travel in one reply, keyed by the full question text and not by the short
    // header. Several choices are joined into one string with a comma and a space.
    EXPECT_EQ((*reply)["hookSpecificOutput"]["decision"]["updatedInput"]["answers"],
              JSON::parse(R"({"Which layout?":"Split","Which colours?":"Red, Blue"})"))
        << bridge.printed;
    // Once answered, the request leaves the store, so the card cannot send it a second time.
    EXPECT_TRUE(store.questions().empty());
}

} // namespace
} // namespace torvel

#endif
