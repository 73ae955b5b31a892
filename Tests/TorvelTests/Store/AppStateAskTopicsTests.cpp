/*
 * Checks what happens to permission requests and questions held for a card: where a jump from a
 * question leads, how a child's asks are handed to its parent before the child goes, and whether a
 * waiting ask takes over from a completion card. Asks enter either through the store's request
 * handler, which also opens a prompt on the card, or straight into the queues, which does not;
 * several expectations rest on that difference. Reply slots are keyed by prompt id, so a test can
 * see which waiting caller got an answer. Tests with several cases build a new scene for each one
 * where cases would disturb each other.
 */
#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Records/Records.h"
#include "Torvel/Store/Asks/QuestionJumpDestinations.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "TorvelCore/Log/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace torvel {
namespace {

using testing::AppStateTestStore;

// A store with helpers to hold asks in it; several may stand in one test, one per case.
class AskScene {
public:
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;

    static HookEvent event(const std::string& name, JSON fields = JSON::object()) {
        return AppStateTestStore::event(name, std::move(fields));
    }

    // Builds the request without queueing it. Its answer goes to the fixture's slot of the same
    // prompt id, so a reply would show up under that id.
    QuestionRequest question(const HookEvent& asked, const std::string& promptId) {
        return QuestionRequest{asked,
                               QuestionPayload("Go on?", std::nullopt, std::nullopt, std::nullopt, false),
                               QuestionResolution::hook(fixture.slot(promptId)),
                               promptId,
                               false,
                               std::nullopt};
    }

    // Lists the owners in queue order, which lets a test check places as well as ownership. A
    // request without a session id appears as an empty string.
    std::vector<std::string> permissionSessions() const {
        std::vector<std::string> keys;
        for (const PermissionRequest& each : store.permissions()) keys.push_back(each.event.sessionId.value_or(""));
        return keys;
    }
    std::vector<std::string> questionSessions() const {
        std::vector<std::string> keys;
        for (const QuestionRequest& each : store.questions()) keys.push_back(each.event.sessionId.value_or(""));
        return keys;
    }

    // A Codex child "c1" holding one permission (open on its card) behind another card's, and
    // one hook question; the parent card "p".
    void holdCodexChildAsks() {
        fixture.addCard("p").source = "codex";
        // The provider's id differs from the card's id on purpose, so a test can tell which of the
        // two ends up on a carried ask.
        fixture.addCard("c1").providerSessionId = "thread-c1";
        // Queued first, so the child's permission stands at position 1 and a carry that reordered
        // the queue would be noticed.
        store.handlePermissionRequest(event("PermissionRequest", {{"session_id", "other"}, {"tool_name", "Bash"}}),
                                      "conn:0", fixture.slot("conn:0"));
        // The child is named under two spellings of the key. A carry that changed just one of them
        // would leave the event pointing at two cards.
        store.handlePermissionRequest(event("PermissionRequest", {{"session_id", "c1"},
                                                                  {"sessionId", "c1"},
                                                                  {"_source", "codex"},
                                                                  {"tool_name", "Bash"},
                                                                  {"tool_use_id", "tu1"}}),
                                      "conn:1", fixture.slot("conn:1"));
        // Pushed directly, past the handler, so c1 holds this question without ever having opened
        // a prompt for it.
        store.questionQueue().push_back(question(event("Notification", {{"session_id", "c1"}}), "conn:2"));
    }

    // "done" finished; "busy" runs in a terminal, so its asks open the island by themselves only
    // while that terminal is not in front. Then "busy" asks.
    void showCompletionThenAsk(bool terminalFrontmost) {
        fixture.addCard("done");
        fixture.addCard("busy").termApp = "kitty";
        // Captures the flag by value because the probe stays in the store after this helper has
        // returned.
        store.hostProbes().terminalFrontmostProbe = [terminalFrontmost](const SessionSnapshot&) { return terminalFrontmost; };
        store.completions().enqueueCompletion("done");
        // A fatal failure here ends only the helper, not the test that called it, so callers check
        // the surface again themselves.
        ASSERT_EQ(store.surface(), IslandSurface::completionCard("done"));
        store.handlePermissionRequest(event("PermissionRequest", {{"session_id", "busy"}, {"tool_name", "Bash"}}),
                                      "conn:1", fixture.slot("conn:1"));
    }
};

// Derives from the scene so that tests can use its helpers unqualified. The aliases below give
// each topic its own suite name while sharing this one fixture class.
class AskTopicsTest : public ::testing::Test, public AskScene {};
using AppStateQuestionJumpTest = AskTopicsTest;
using AppStateCarriedAsksTest = AskTopicsTest;
using AppStateCompletionHandOffTest = AskTopicsTest;

// ===== Question jump destination

TEST_F(AppStateQuestionJumpTest, destinationFollowsWhereTheSessionIsAnswered) {
    using Destination = QuestionJumpDestination;
    // An empty expectation means that no jump is offered at all, which is different from
    // unknown(), a destination that exists but cannot be named.
    struct Case {
        const char* name;
        std::string id;
        std::function<void(SessionSnapshot&)> setUp;
        std::optional<Destination> expected;
    };
    const auto none = [](SessionSnapshot&) {};
    // Several cases differ by a single fact. x1 carries the app's bundle id, but its terminal hook
    // wins. In h1 the padded entrypoint still counts and the blank tty does not, while h3 has the
    // same bundle id without the entrypoint and goes to the terminal. c2 shows blank strings
    // treated as no facts; c3 shows that the pane variable counts even with an empty value.
    const std::vector<Case> cases = {
        {"remote session", "r1", [](SessionSnapshot& s) { s.remoteHostId = "host-1"; }, std::nullopt},
        {"local Codex terminal", "x1",
         [](SessionSnapshot& s) {
             s.source = "codex";
             s.codexTerminalHook = true;
             s.termBundleId = "com.openai.codex";
         },
         Destination::terminal()},
        {"Codex card without terminal facts", "x2", [](SessionSnapshot& s) { s.source = "codex"; },
         Destination::terminal()},
        {"Codex desktop-app thread", "codexapp:t1", [](SessionSnapshot& s) { s.source = "codex"; },
         Destination::app("Codex")},
        {"Cowork task", "w1", [](SessionSnapshot& s) { s.source = "cowork"; }, Destination::app("Claude")},
        {"Claude desktop chat", "d1", [](SessionSnapshot& s) { s.source = "claudechat"; }, Destination::app("Claude")},
        {"Claude Code run by the desktop app", "h1",
         [](SessionSnapshot& s) {
             s.entrypoint = " claude-desktop ";
             s.termBundleId = "com.anthropic.claudefordesktop";
             s.ttyPath = "  ";
         },
         Destination::app("Claude")},
        {"desktop app's agent-list card", "h2",
         [](SessionSnapshot& s) {
             s.claudeAgentListOnly = true;
             s.claudeAgentListIdentity =
                 ClaudeAgentList::Identity{"/p", "h2-session", std::nullopt, std::nullopt, std::nullopt};
             s.claudeAgentListDesktopHost = ClaudeAgentList::DesktopHost{};
         },
         Destination::app("Claude")},
        {"Claude Code in a terminal inside the desktop app", "h3",
         [](SessionSnapshot& s) { s.termBundleId = "com.anthropic.claudefordesktop"; }, Destination::terminal()},
        {"Cursor in its own app", "c1",
         [](SessionSnapshot& s) {
             s.source = "cursor";
             s.termBundleId = "com.todesktop.230313mzl4w4u92";
         },
         Destination::app("Cursor")},
        {"blank terminal facts of an IDE source", "c2",
         [](SessionSnapshot& s) {
             s.source = "cursor";
             s.termApp = " \n";
             s.ttyPath = "\t";
         },
         Destination::unknown()},
        {"herdr pane of an IDE source", "c3",
         [](SessionSnapshot& s) {
             s.source = "cursor";
             s.capturedEnvironment = {{"HERDR_PANE_ID", ""}};
         },
         Destination::terminal()},
        {"source with a native app and no terminal facts", "o1", [](SessionSnapshot& s) { s.source = "opencode"; },
         Destination::unknown()},
        {"tty of a plain Claude Code run", "t1", [](SessionSnapshot& s) { s.ttyPath = "/dev/pts/3"; },
         Destination::terminal()},
        {"plain Claude Code run with no facts", "t2", none, Destination::terminal()},
    };
    for (const Case& each : cases) {
        // All cases share one store, which works because every id is different and the answer is
        // asked for one card at a time.
        each.setUp(fixture.addCard(each.id));
        EXPECT_EQ(store.questionJumpDestinations().questionJumpDestination(each.id), each.expected) << each.name;
    }
    EXPECT_EQ(store.questionJumpDestinations().questionJumpDestination("missing"), std::nullopt);
}

TEST_F(AppStateQuestionJumpTest, integrationAnswersDecideBeforeTheCardsOwnFacts) {
    SessionSnapshot& card = fixture.addCard("codexapp:t1");
    card.source = "codex";
    // The table above gives "Codex" for the same id and source. This flag alone changes the answer
    // to "ChatGPT", so it must be looked at before the card's own facts.
    card.codexWaitRaisedFromAppRollout = true;
    EXPECT_EQ(store.questionJumpDestinations().questionJumpDestination("codexapp:t1"), QuestionJumpDestination::app("ChatGPT"));

    // A card that only Claude Code's own list knows, with nothing that places it, cannot be jumped to.
    SessionSnapshot& listed = fixture.addCard("t1");
    listed.ttyPath = "/dev/pts/3";
    listed.claudeAgentListOnly = true;
    listed.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "sess-t1", std::nullopt, std::nullopt, std::nullopt};
    // A tty by itself leads to the terminal, as the table shows for a plain run. Here the card is
    // known from the agent list only, and the tty is not enough.
    EXPECT_EQ(store.questionJumpDestinations().questionJumpDestination("t1"), std::nullopt) << "a card that cannot be jumped to offers no jump";
}

TEST_F(AppStateQuestionJumpTest, onlyTheJumpedQuestionOnScreenFoldsTheIsland) {
    fixture.addCard("s1");
    // Both queues are filled by hand, so the surface changes only where the test sets it or the
    // jump folds it.
    store.permissionQueue().push_back(
        PermissionRequest{event("PermissionRequest"), fixture.slot("p1"), "p1", false, false, std::nullopt});
    store.questionQueue().push_back(question(event("Notification"), "q1"));

    store.setSurface(IslandSurface::approvalCard("s1"));
    // p1 is really held and its card is on screen, but folding is meant for question cards alone.
    store.questionJumpDestinations().collapseAskSurfaceAfterJump("p1");
    EXPECT_EQ(store.surface(), IslandSurface::approvalCard("s1")) << "a jump from an approval card";

    store.setSurface(IslandSurface::questionCard("s1"));
    store.questionJumpDestinations().collapseAskSurfaceAfterJump("q-earlier");
    EXPECT_EQ(store.surface(), IslandSurface::questionCard("s1")) << "the jumped prompt is no longer on screen";
    // A jump that folds nothing leaves no record either.
    EXPECT_TRUE(store.records().recentHoverGates().empty());

    store.questionJumpDestinations().collapseAskSurfaceAfterJump("q1");
    EXPECT_EQ(store.surface(), IslandSurface::collapsed());
    ASSERT_EQ(store.records().recentHoverGates().size(), 1u);
    const HoverGateRecord& record = store.records().recentHoverGates().back();
    EXPECT_EQ(record.decision, "ask-jump-collapsed");
    EXPECT_FALSE(record.hovering);
    EXPECT_EQ(record.detail, "");
    // The record names the surface as it was before the change; written after the fold, it would
    // say collapsed.
    EXPECT_TRUE(record.surface.starts_with("questionCard")) << "recorded before the island folds: " << record.surface;
    ASSERT_EQ(store.questions().size(), 1u) << "the question stays held for an answer at the destination";
    // Folding the island must not answer the question: no reply has gone out through any slot.
    EXPECT_TRUE(fixture.replies().empty());
}

// ===== Carried asks

TEST_F(AppStateCarriedAsksTest, aChildWithoutHeldAsksMayAlwaysGo) {
    fixture.addCard("c1");
    // True means the child may be withdrawn. With nothing held there is nothing to lose, so even a
    // missing parent is no obstacle.
    EXPECT_TRUE(store.carriedAsks().carryHeldAsksBeforeWithdrawal("c1", std::nullopt, std::nullopt));
    EXPECT_FALSE(store.carriedAsks().holdsHeldAsks("c1"));
    // A null session id puts the question under the key "default", and that is where it has to be
    // found.
    store.questionQueue().push_back(question(event("Notification", {{"session_id", nullptr}}), "q"));
    EXPECT_TRUE(store.carriedAsks().holdsHeldAsks("default"));

    // An entry with an empty list does not count as an ask on show; it takes at least one element.
    store.carriedAsks().codexAppAsks["c1"] = {};
    EXPECT_FALSE(store.carriedAsks().showsCodexAppAsk("c1"));
    store.carriedAsks().codexAppAsks["c1"] = {CodexAppAsk{"call-1", CodexAppAsk::Channel::permission, "Asks for file access"}};
    EXPECT_TRUE(store.carriedAsks().showsCodexAppAsk("c1"));
    EXPECT_FALSE(store.carriedAsks().showsCodexAppAsk("c2"));
}

TEST_F(AppStateCarriedAsksTest, anyReasonToKeepTheChildChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(AskScene&)> setUp;
        std::string from;
        std::optional<std::string> to;
    };
    // Each case supplies one reason to refuse: no usable parent, a parent that is the same
    // provider session as the child, or a question that is answered over a channel other than a
    // hook's slot.
    const std::vector<Case> cases = {
        {"no parent", [](AskScene&) {}, "c1", std::nullopt},
        {"the child itself", [](AskScene&) {}, "c1", "c1"},
        {"a parent without a card", [](AskScene&) {}, "c1", "gone"},
        {"the child's own provider session",
         [](AskScene& test) { test.store.sessions().at("p").providerSessionId = "thread-c1"; }, "c1",
         "p"},
        {"a question on the Codex app-server channel",
         [](AskScene& test) {
             test.store.questionQueue().push_back(QuestionRequest{
                 event("Notification", {{"session_id", "c1"}}),
                 QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false),
                 QuestionResolution::codexAppServer([](std::optional<QuestionResolution::Answers>) {}), "app-q",
                 false, std::nullopt});
         },
         "c1", "p"},
        {"a question of the Codex command line",
         [](AskScene& test) {
             test.store.questionQueue().push_back(QuestionRequest{
                 event("Notification", {{"session_id", "c1"}}),
                 QuestionPayload("Pick", std::nullopt, std::nullopt, std::nullopt, false),
                 QuestionResolution::codexCLI(), "legacy:question:c1", false, std::nullopt});
         },
         "c1", "p"},
    };
    for (const Case& each : cases) {
        // A new scene for each case, since the setups add questions or change the parent and must
        // not add up.
        AskScene test;
        test.holdCodexChildAsks();
        // Marks the child's permission as dismissed, so that a refused carry which moved the mark
        // to the parent would be caught.
        test.store.setDismissedPermissionSessionIds({"c1"});
        each.setUp(test);
        // Taken after the setup, because some cases add a question of their own that has to stay
        // where it is too.
        const std::vector<std::string> permissionsBefore = test.permissionSessions();
        const std::vector<std::string> questionsBefore = test.questionSessions();
        // A copy, not a reference: the parent's later state is compared with it.
        const SessionSnapshot parentBefore = test.store.sessionMap().at("p");

        EXPECT_FALSE(test.store.carriedAsks().carryHeldAsksBeforeWithdrawal(each.from, each.to, std::nullopt)) << each.name;
        EXPECT_EQ(test.permissionSessions(), permissionsBefore) << each.name;
        EXPECT_EQ(test.questionSessions(), questionsBefore) << each.name;
        EXPECT_EQ(test.store.sessionMap().at("p").openPrompts, parentBefore.openPrompts) << each.name;
        EXPECT_EQ(test.store.dismissedPermissionSessionIds(), std::set<std::string>{"c1"}) << each.name;
    }

    fixture.addCard("p");
    // This ask alone comes from another host. A parent card exists, so the host is what makes the
    // carry refuse.
    const HookEvent relayed = event("PermissionRequest", {{"session_id", "c1"}, {"_remote_host_id", "h1"}});
    store.permissionQueue().push_back(PermissionRequest{relayed, fixture.slot("r"), "r", false, false, std::nullopt});
    // Read back from the event instead of assuming "c1", so the lookup uses whatever key the event
    // was really given.
    const std::string remoteKey = *relayed.sessionId;
    EXPECT_FALSE(store.carriedAsks().carryHeldAsksBeforeWithdrawal(remoteKey, "p", std::nullopt)) << "an ask of a remote host";
    EXPECT_EQ(store.permissions().front().event.sessionId, remoteKey);
}

TEST_F(AppStateCarriedAsksTest, carriedAsksKeepTheirPlacesAndSlotsAndOpenOnTheParent) {
    holdCodexChildAsks();
    // Noted before the clock moves by 60, so a prompt that kept its age can be told from one that
    // was opened by the carry.
    const TimePoint openedOnChild = fixture.now;
    fixture.advance(60);

    ASSERT_TRUE(store.carriedAsks().carryHeldAsksBeforeWithdrawal("c1", "p", std::nullopt));
    // The permission stays at position 1 behind the other card's; only its owner changes.
    EXPECT_EQ(permissionSessions(), (std::vector<std::string>{"other", "p"})) << "positions are kept";
    EXPECT_EQ(questionSessions(), std::vector<std::string>{"p"});
    const PermissionRequest& carried = store.permissions()[1];
    EXPECT_EQ(carried.promptId, "conn:1");
    // The parent's event names the child by its provider id "thread-c1", not by the card id "c1",
    // in the raw fields and in the parsed one alike.
    EXPECT_EQ(JSONReading::string(carried.event.rawJSON, "agent_id"), "thread-c1") << "the child's provider id";
    EXPECT_EQ(carried.event.agentId, "thread-c1");
    // The second spelling of the session key has to go, or the raw event would still name the
    // child.
    EXPECT_FALSE(carried.event.rawJSON.contains("sessionId"));
    EXPECT_EQ(carried.event.toolUseId, "tu1");

    const SessionSnapshot& parent = store.sessionMap().at("p");
    EXPECT_EQ(parent.status, AgentActivity::needsInput);
    // Gives an empty result when the prompt is missing, so the comparisons below fail cleanly
    // instead of reading past the end.
    const auto opened = [&](const std::string& id) {
        auto found = std::find_if(parent.openPrompts.begin(), parent.openPrompts.end(),
                                  [&](const OpenPrompt& prompt) { return prompt.id == id; });
        return found == parent.openPrompts.end() ? std::nullopt : std::optional<OpenPrompt>(*found);
    };
    EXPECT_EQ(opened("conn:1"), (OpenPrompt{"conn:1", PromptKind::permission, PromptOrigin::socket, openedOnChild}))
        << "the child's own prompt keeps its kind and age";
    // The question never went through the handler, so there is no earlier opening time to keep and
    // the current one is used.
    EXPECT_EQ(opened("conn:2"), (OpenPrompt{"conn:2", PromptKind::question, PromptOrigin::socket, fixture.now}))
        << "a prompt the child never opened opens now";

    const std::vector<LogLine> lines = fixture.environment.logSink->lines();
    // The counts cover just what moved: one permission, although two are in the queue, and one
    // question.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& line) {
        return line.category == "AppState" &&
               line.message == "↪︎ held asks carried reason=fold from=c1 to=p permissions=1 questions=1";
    }));

    // Answers by prompt id, not by position. conn:0 stands at the front of the queue and must stay
    // unanswered.
    store.approvePermission(false, "conn:1");
    EXPECT_EQ(fixture.replies().count("conn:1"), 1u) << "the answer on the parent reaches the waiting child";
    EXPECT_EQ(fixture.replies().count("conn:0"), 0u);
}

TEST_F(AppStateCarriedAsksTest, cursorChildIsMergedTheCursorWayAndTheAgentIdNamesIt) {
    fixture.addCard("p").source = "cursor";
    fixture.addCard("c1").source = "cursor";
    const HookEvent asked =
        event("PermissionRequest", {{"session_id", "c1"}, {"sessionId", "c1"}, {"_source", "cursor"}});
    // The ask is queued by hand and allows persistent approval; the carry has to keep that
    // permission as it was.
    store.permissionQueue().push_back(PermissionRequest{asked, fixture.slot("k"), "k", true, false, std::nullopt});

    // The agent id passed here is what the merged event reports as the subagent's session, not the
    // card id "c1".
    ASSERT_TRUE(store.carriedAsks().carryHeldAsksBeforeWithdrawal("c1", "p", std::string("agent-7")));
    const PermissionRequest& carried = store.permissions().front();
    EXPECT_EQ(carried.event.sessionId, "p");
    EXPECT_FALSE(carried.event.rawJSON.contains("sessionId"));
    EXPECT_EQ(JSONReading::boolean(carried.event.rawJSON, "_cursor_subagent"), true);
    EXPECT_EQ(JSONReading::string(carried.event.rawJSON, "_cursor_subagent_session_id"), "agent-7");
    EXPECT_TRUE(carried.allowsPersistentApproval);
    // The child had no opened prompt to take over, so the parent's prompt carries the current
    // time.
    EXPECT_EQ(store.sessionMap().at("p").openPrompts,
              (std::vector<OpenPrompt>{{"k", PromptKind::permission, PromptOrigin::socket, fixture.now}}));
}

TEST_F(AppStateCarriedAsksTest, dismissalSubagentWaitAndDraftFollowTheAsks) {
    holdCodexChildAsks();
    // Two marks are set so that both halves show: c1's moves to the parent and the unrelated one
    // stays.
    store.setDismissedPermissionSessionIds({"c1", "other"});
    SessionSnapshot parent = store.sessionMap().at("p");
    // Keyed by the child's provider id, because that is the agent id the carried asks name and so
    // the entry that has to start waiting.
    parent.subagents.insert_or_assign("thread-c1", SubagentState("thread-c1", "worker", store.statusEngine().clock()));
    store.sessions().insert_or_assign("p", parent);
    const HookEvent asked = store.questions().front().event;
    // Ties the draft to the child's card before the text is saved. The carry has to move this tie,
    // since the text itself is stored by prompt id.
    store.bindDraftKey("conn:2", "c1", PromptKind::question, asked, {"Go on?"}, false, std::nullopt);
    const PromptDraft typed{"half an answer", {}, 0};
    store.promptDrafts().save(typed, "conn:2");

    ASSERT_TRUE(store.carriedAsks().carryHeldAsksBeforeWithdrawal("c1", "p", std::nullopt));
    EXPECT_EQ(store.dismissedPermissionSessionIds(), (std::set<std::string>{"other", "p"}));
    EXPECT_EQ(store.sessionMap().at("p").subagents.at("thread-c1").status, AgentActivity::needsInput);

    // The real test of the move: a draft still tied to c1 would be expected to go with the card.
    store.removeSession("c1", StatusRemovalReason::cardWithdrawn);
    ASSERT_FALSE(store.sessionMap().contains("c1"));
    EXPECT_EQ(store.promptDrafts().draft("conn:2"), typed) << "withdrawing the child keeps the unsent answer";
    const std::optional<PromptDraftKey> key = store.promptDrafts().key("conn:2");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->sessionId, "p");
}

TEST_F(AppStateCarriedAsksTest, onlyAnUnseenFailureIsRepeatedOnTheParent) {
    const FailureInfo failure{"API error", std::string("Retry later"), fixture.now};
    fixture.addCard("p");
    SessionSnapshot& child = fixture.addCard("c1");
    child.failure = failure;
    child.failureAcknowledged = true;

    // The user has seen this failure already, so repeating it on the parent would raise it a
    // second time.
    store.carriedAsks().transferUnseenFailure("c1", "p");
    EXPECT_EQ(store.sessionMap().at("p").failure, std::nullopt) << "an acknowledged failure";

    store.sessions().at("c1").failureAcknowledged = false;
    // With the failure unseen again, three calls still must do nothing: parent and child are the
    // same, the parent has no card, and the child has no card.
    store.carriedAsks().transferUnseenFailure("c1", "c1");
    store.carriedAsks().transferUnseenFailure("c1", "gone");
    store.carriedAsks().transferUnseenFailure("missing", "p");
    EXPECT_EQ(store.sessionMap().at("p").failure, std::nullopt);

    store.carriedAsks().transferUnseenFailure("c1", "p");
    EXPECT_EQ(store.sessionMap().at("p").failure, failure);
    EXPECT_TRUE(store.sessionMap().at("p").holdsUnseenFailure());
    // The transfer copies and does not move. Whoever hides the child has to settle its failure
    // separately, as the next call does.
    EXPECT_TRUE(store.sessionMap().at("c1").holdsUnseenFailure()) << "the child is left to its caller";

    // Marks the failure as seen but keeps it, so the card still knows what went wrong.
    store.carriedAsks().acknowledgeFailureBeforeHiding("c1");
    EXPECT_FALSE(store.sessionMap().at("c1").holdsUnseenFailure());
    EXPECT_EQ(store.sessionMap().at("c1").failure, failure);
    const SessionSnapshot before = store.sessionMap().at("p");
    fixture.addCard("plain");
    store.carriedAsks().acknowledgeFailureBeforeHiding("plain");
    // Setting the flag here would be harmful: it would claim something was seen when no failure
    // exists.
    EXPECT_FALSE(store.sessionMap().at("plain").failureAcknowledged) << "a card without a failure is untouched";
    store.carriedAsks().acknowledgeFailureBeforeHiding("missing");
    EXPECT_EQ(store.sessionMap().at("p").failure, before.failure);
}

// ===== A completion card hands the island on

TEST_F(AppStateCompletionHandOffTest, completionCardCollapsesWhenTheWaitingAskMayNotOpen) {
    // Two ways for a completion card to end, each played on a new scene because the first already
    // collapses the island.
    const std::vector<std::pair<const char*, std::function<void(StoreCore&)>>> endings = {
        {"its time runs out", [](StoreCore& store) { store.completions().showNextCompletionOrCollapse(); }},
        {"its card leaves the surface", [](StoreCore& store) { store.driverSessionLeavingSurface("done"); }},
    };
    for (const auto& [name, end] : endings) {
        AskScene test;
        // The asking terminal is in front, so the ask is held without taking the island, though
        // the active session already changes to "busy".
        test.showCompletionThenAsk(true);
        ASSERT_EQ(test.store.surface(), IslandSurface::completionCard("done")) << "the ask may not open over it";
        EXPECT_EQ(test.store.activeSessionId(), "busy");

        end(test.store);
        // Ending the completion card is no excuse to open the held ask: the island closes, and the
        // request stays in its queue for an answer.
        EXPECT_EQ(test.store.surface(), IslandSurface::collapsed()) << name;
        EXPECT_EQ(test.store.permissions().size(), 1u) << name;
        EXPECT_EQ(test.store.activeSessionId(), "busy") << name;
    }
}

TEST_F(AppStateCompletionHandOffTest, anApprovalCardOnScreenOutlivesTheCompletionDeadline) {
    // From a card that is merely shown to one with unsent text: the approval card has to stay in
    // all three, so staying does not depend on the user having touched it.
    const std::vector<std::pair<const char*, std::function<void(StoreCore&)>>> holds = {
        {"shown", [](StoreCore&) {}},
        {"engaged", [](StoreCore& store) { store.pendingAsks().markPromptEngaged("conn:1"); }},
        {"with a draft",
         [](StoreCore& store) {
             store.bindDraftKey("conn:1", "busy", PromptKind::permission, store.permissions().front().event, {},
                                false, std::nullopt);
             store.promptDrafts().save(PromptDraft{"not yet", {}, 0}, "conn:1");
         }},
    };
    for (const auto& [name, hold] : holds) {
        AskScene test;
        // With the terminal not in front, the ask replaces the completion card at once, and the
        // completion's deadline can then arrive late.
        test.showCompletionThenAsk(false);
        ASSERT_EQ(test.store.surface(), IslandSurface::approvalCard("busy")) << "the ask took the island";
        hold(test.store);

        // Both endings run one after the other on the same scene, which works because neither is
        // allowed to change anything.
        test.store.completions().showNextCompletionOrCollapse();
        EXPECT_EQ(test.store.surface(), IslandSurface::approvalCard("busy")) << name;
        // "done" is no longer on the surface, so its leaving must not take the other card's
        // approval with it.
        test.store.driverSessionLeavingSurface("done");
        EXPECT_EQ(test.store.surface(), IslandSurface::approvalCard("busy")) << name;
    }
}

} // namespace
} // namespace torvel
