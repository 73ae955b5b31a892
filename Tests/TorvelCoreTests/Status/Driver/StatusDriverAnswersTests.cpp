/*
 * Checks what happens when an ask that is already held gets approved, denied, answered, skipped or
 * dismissed. The hold helpers put a record in the driver's queue and open its prompt on the card
 * directly, without the entry doors, so a test starts from a known held state. The test then calls
 * an answer operation with a prompt id, or with no id to take the head of the queue. The outcome
 * is read from four places: the reply log, the queue, the card's open prompts and the ordered call
 * log. Where a test inspects calls made by an answer, it clears the log after holding, so setup
 * calls do not mix in.
 */
#include "TorvelCoreTests/Status/Driver/RecordingStatusDriver.h"
#include "TorvelCore/Status/Driver/AllowReply.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

using Arguments = std::vector<std::vector<std::string>>;

// Holds an ask the way the doors leave it: the record queued and its prompt open on the card.
void holdPermission(RecordingStatusDriver& driver, const HookEvent& event, const std::string& promptId) {
    // An event without a session id is held on the card "default". The driver has to resolve such
    // an ask on the same key, or the prompt would stay open on a card nobody clears.
    const std::string card = event.sessionId.value_or("default");
    // An existing card is reused. That lets a test hold several asks on one card, or set the
    // card's status before the ask arrives.
    if (!driver.cards.count(card)) driver.addCard(card);
    driver.promptInput(StatusInput::promptOpened({promptId, PromptKind::permission, PromptOrigin::socket, driver.now}),
                       card);
    // The prompt id links the two halves: the record's reply slot logs under it, and the prompt
    // opened above carries it on the card. A held ask needs both.
    driver.permissions.push_back(driver.permissionRequest(event, promptId));
}

// The caller builds the record, because the factory it uses (hook, Codex CLI or Codex app-server)
// decides the channel on which the answer leaves.
void holdQuestion(RecordingStatusDriver& driver, QuestionRequest question) {
    // The card key is copied out, and the prompt id read below, before the record is moved into
    // the queue; after the move neither may be read from it.
    const std::string card = question.event.sessionId.value_or("default");
    if (!driver.cards.count(card)) driver.addCard(card);
    driver.promptInput(
        StatusInput::promptOpened({question.promptId, PromptKind::question, PromptOrigin::socket, driver.now}), card);
    driver.questions.push_back(std::move(question));
}

// The session is "s1", which driverEvent fills in. The tool input is left out entirely unless
// given, and only the plan cases give it.
HookEvent permissionOf(const std::string& source, const std::string& toolName = "Bash",
                       const std::optional<JSON>& toolInput = std::nullopt) {
    JSON members = {{"_source", source}, {"tool_name", toolName}, {"tool_use_id", "tu-1"}};
    if (toolInput) members["tool_input"] = *toolInput;
    return driverEvent("PermissionRequest", members);
}

// The header matters to the answer form: a lone AskUserQuestion answer is sent under the header
// when there is one.
QuestionPayload payload(const std::string& text, std::optional<std::string> header = std::nullopt) {
    return QuestionPayload(text, std::nullopt, std::nullopt, std::move(header), false);
}

// Each key doubles as the question's text and as the name its answer is filed under, so expected
// answers can be read straight off the list.
AskUserQuestionState stateOf(const std::vector<std::string>& keys) {
    AskUserQuestionState state;
    for (const std::string& key : keys) state.items.push_back({payload(key), key, false, true});
    return state;
}

// A body that does not parse fails the test with its text shown, and a null value is returned so
// that the caller can go on to its own checks.
JSON parsed(const std::string& body) {
    std::optional<JSON> json = JSONReading::parse(body);
    EXPECT_TRUE(json) << body;
    return json.value_or(JSON());
}

// Keeps the card's own prompt order, which can differ from the queue's order after a dismissal. A
// missing card throws here instead of passing for a card with no prompts.
std::vector<std::string> openIds(const RecordingStatusDriver& driver, const std::string& card) {
    std::vector<std::string> ids;
    for (const OpenPrompt& prompt : driver.cards.at(card).openPrompts) ids.push_back(prompt.id);
    return ids;
}

} // namespace

TEST(StatusDriverAnswers, permissionAnswersPutTheRightBodyInTheSlotAndEmptyTheQueue) {
    struct Case {
        std::string name;
        std::string source;
        std::string toolName;
        bool deny;
        bool always;
        std::string body;
        std::optional<JSON> toolInput = std::nullopt;
        // The hot key answers the head of the queue, naming no prompt.
        bool fromHotKey = false;
    };
    const JSON plan = {{"plan", "# Plan\n1. Write hello.txt"}, {"planFilePath", "/home/u/.claude/plans/p.md"}};
    // Approving a plan is expected to send the plan's input back, so the expected body is built
    // from the same JSON that the ask carries. A plain allow would not match.
    const std::string planAllowed = StatusReplies::askUserQuestionAllow(plan);
    // The expected body depends on who asked as well as on the decision. For "always" on Bash,
    // "claude", "qoder" and "zcode" each have their own form, while "codex" gets the plain allow
    // because its rule goes through persistCodexAlwaysAllowRule.
    const std::vector<Case> cases = {
        {"allow once", "claude", "Bash", false, false, StatusReplies::allow()},
        {"deny", "claude", "Bash", true, false, StatusReplies::deny()},
        {"always for Claude Code", "claude", "Bash", false, true, StatusReplies::claudeAlwaysAllow("Bash")},
        {"always for an agent given the older form", "qoder", "Bash", false, true, StatusReplies::wildcardAlwaysAllow("Bash")},
        {"always for such an agent's MCP tool", "qoder", "mcp__fs__read", false, true,
         StatusReplies::wildcardAlwaysAllow("mcp__fs__read")},
        {"always for ZCode", "zcode", "Bash", false, true, StatusReplies::zcodeAlwaysAllow("Bash")},
        {"always for Codex, its rule stored apart", "codex", "Bash", false, true, StatusReplies::allow()},
        {"a plan approved once, with the plan", "claude", "ExitPlanMode", false, false, planAllowed, plan},
        {"a plan approved from the hot key", "claude", "ExitPlanMode", false, false, planAllowed, plan, true},
        {"a plan denied", "claude", "ExitPlanMode", true, false, StatusReplies::deny(), plan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        holdPermission(driver, permissionOf(c.source, c.toolName, c.toolInput), "conn:1");
        // Confirms that the ask really is held; otherwise the empty queue and empty prompt list
        // checked below would prove nothing.
        ASSERT_EQ(driver.cards.at("s1").status, AgentActivity::needsInput);
        driver.clearCalls();

        if (c.deny) {
            // No prompt is named, so the denial goes to the head of the queue, here the one held
            // ask.
            driver.denyPermission(std::nullopt);
        } else {
            // The explicit optional gives both branches a common type; std::nullopt and a string
            // literal have none.
            driver.approvePermission(c.always, c.fromHotKey ? std::nullopt : std::optional<std::string>("conn:1"));
        }

        // The one-element list also shows that the slot was used exactly once. A second answer, or
        // a fallback from a dropped slot, would add another body.
        EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{c.body});
        EXPECT_TRUE(driver.permissions.empty());
        EXPECT_TRUE(driver.cards.at("s1").openPrompts.empty());
        EXPECT_EQ(driver.callsNamed("driverPermissionsDrained"), (Arguments{{"s1"}}));
        // Storing the rule is tried once for the "codex" row and for no other source, including
        // the other "always" rows.
        EXPECT_EQ(driver.callsNamed("persistCodexAlwaysAllowRule").size(), c.source == "codex" ? 1u : 0u);
        // Only a denial makes the store look for another active card.
        EXPECT_EQ(driver.callsNamed("driverRepointActiveSession"), c.deny ? Arguments{{"s1"}} : Arguments{});
        // The ignored names are either checked on their own or left open. What remains fixes the
        // order: the answer goes out before the next pending ask is shown.
        const std::vector<std::string> tail =
            driver.callNamesIgnoring({"driverLog", "driverPromptEnded", "executeEffect", "driverRefresh",
                                      "driverRepointActiveSession", "driverPermissionsDrained",
                                      "persistCodexAlwaysAllowRule"});
        EXPECT_EQ(tail, (std::vector<std::string>{"answerPermission", "driverShowNextPending"}));
        // The refresh has to be the final call, so nothing that is recorded may happen after it.
        EXPECT_EQ(driver.callNames().back(), "driverRefresh");
    }
}

// A deny ends the turn of an agent that stops there; Gemini CLI hands the refusal to its model,
// which answers on, so its card works until that turn's own end.
TEST(StatusDriverAnswers, aDenyEndsTheTurnOnlyOfAnAgentThatStopsThere) {
    struct Case {
        std::string source;
        AgentActivity afterDeny;
    };
    const std::vector<Case> cases = {
        {"claude", AgentActivity::finishedFlare},
        {"google-antigravity", AgentActivity::finishedFlare},
        {"gemini", AgentActivity::working},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        RecordingStatusDriver driver;
        // The card is already in a running turn when the ask arrives, so the test can tell a turn
        // that ended from one that goes on. holdPermission keeps this card because it exists.
        driver.addCard("s1").status = AgentActivity::working;
        // The three rows share event name and tool, which leaves the source as the only thing that
        // can change the outcome.
        holdPermission(driver, driverEvent("PreToolUse", {{"_source", c.source}, {"tool_name", "run_shell_command"}}),
                       "conn:1");
        driver.denyPermission("conn:1");
        EXPECT_EQ(driver.cards.at("s1").status, c.afterDeny);
        // The refused tool is gone from the card in both outcomes, even where the turn goes on.
        EXPECT_EQ(driver.cards.at("s1").currentTool, std::nullopt);
    }
}

TEST(StatusDriverAnswers, aCodexAlwaysAllowWhoseRuleCannotBeStoredKeepsTheAskHeld) {
    RecordingStatusDriver driver;
    holdPermission(driver, permissionOf("codex"), "conn:1");
    // A second ask from the same source shows that the failure marks only the ask that was being
    // approved.
    holdPermission(driver, permissionOf("codex"), "conn:2");
    // Both services refuse. The first makes storing the rule fail; the second, asked afterwards,
    // says that a further try would fail too, so the ask loses its offer of a persistent approval.
    driver.codexRulePersists = false;
    driver.codexRuleCanPersist = false;
    driver.clearCalls();

    driver.approvePermission(true, std::nullopt);

    // The approval named no prompt, so it took "conn:1" at the head. Nothing was removed: both
    // asks are still queued, in their old order.
    ASSERT_EQ(driver.permissions.size(), 2u);
    EXPECT_EQ(driver.permissions[0].promptId, "conn:1");
    EXPECT_TRUE(driver.permissions[0].persistenceFailed);
    // Records made by holdPermission start with this flag true by default, so false here is a
    // result of the failed attempt.
    EXPECT_FALSE(driver.permissions[0].allowsPersistentApproval);
    EXPECT_FALSE(driver.permissions[1].persistenceFailed);
    EXPECT_TRUE(driver.replies().empty());
    // This is the complete log: storing is tried first, then its possibility is checked. No
    // answer, no move to the next ask and no refresh follows.
    EXPECT_EQ(driver.callNames(),
              (std::vector<std::string>{"persistCodexAlwaysAllowRule", "canPersistCodexAlwaysAllowRule"}));
    EXPECT_EQ(openIds(driver, "s1"), (std::vector<std::string>{"conn:1", "conn:2"}));

    // Allowing once still answers it, with the plain allow.
    driver.approvePermission(false, std::nullopt);
    // A one-time approval does not depend on the stored rule, so it succeeds while both services
    // still refuse. "conn:2" is then the only ask left.
    EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::allow()});
    EXPECT_EQ(driver.permissions.size(), 1u);
}

// An agent that takes nothing from an allow but the allow gets the plain allow, and the store
// keeps the Always before the answer goes; an Always nobody would keep is no allow at all.
TEST(StatusDriverAnswers, anAlwaysTheAgentCannotKeepIsKeptByTheStoreOrNotGiven) {
    struct Case {
        std::string name;
        HookEvent ask;
        bool answered;
    };
    // In the rows marked false an Always is refused outright. The ask without a tool name has
    // nothing a remembered rule could be filed under, and the plan is refused although its source
    // accepts an Always for Bash.
    const std::vector<Case> cases = {
        {"Qwen Code", permissionOf("qwen", "run_shell_command"), true},
        {"Gemini CLI", driverEvent("BeforeTool", {{"_source", "gemini"}, {"tool_name", "run_shell_command"}}), true},
        {"CodeBuddy Code", permissionOf("codebuddy", "Bash"), true},
        {"Copilot CLI", permissionOf("copilot", "bash"), false},
        {"a call that names no tool", driverEvent("PermissionRequest", {{"_source", "qwen"}}), false},
        {"a plan of Claude Code's", permissionOf("claude", "ExitPlanMode", JSON{{"plan", "# Plan"}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        holdPermission(driver, c.ask, "conn:1");
        driver.clearCalls();

        driver.approvePermission(true, "conn:1");

        if (!c.answered) {
            // A refused Always leaves no trace at all, not even a refresh, and the same ask can
            // still be allowed once.
            EXPECT_TRUE(driver.calls.empty());
            EXPECT_EQ(driver.permissions.size(), 1u) << "the ask stays held";
            driver.approvePermission(false, "conn:1");
            // The expected body is computed from the ask because the one-time form varies: the
            // plan row needs its input sent back, where other rows may take a plain allow.
            EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{AllowReply::once(c.ask)});
            continue;
        }
        EXPECT_EQ(driver.replies().at("conn:1"), std::vector<std::string>{StatusReplies::allow()});
        EXPECT_TRUE(driver.permissions.empty());
        const std::vector<std::string> kept =
            driver.callNamesIgnoring({"driverLog", "driverPromptEnded", "executeEffect", "driverRefresh",
                                      "driverPermissionsDrained", "driverShowNextPending"});
        // Remembering comes before answering. In the reverse order the agent could go on and ask
        // again before the store knew the rule.
        EXPECT_EQ(kept, (std::vector<std::string>{"driverRememberAlwaysAllow", "answerPermission"}));
    }
}

TEST(StatusDriverAnswers, anAnswerToNoHeldAskDoesNothing) {
    RecordingStatusDriver driver;
    // With empty queues there is no head to fall back on, so these four calls must simply return.
    driver.approvePermission(false, std::nullopt);
    driver.denyPermission(std::nullopt);
    driver.skipQuestion(std::nullopt);
    driver.dismissQuestionPrompt(std::nullopt);
    holdPermission(driver, permissionOf("claude"), "conn:1");
    holdQuestion(driver, driver.hookQuestion(driverEvent("Notification"), "conn:2", payload("Go?")));
    driver.clearCalls();

    // Ids are matched within one kind of ask. "conn:9" is held by neither queue, "conn:2" is a
    // question and cannot be denied as a permission, and "conn:1" is a permission and cannot be
    // answered as a question.
    driver.approvePermission(true, "conn:9");
    driver.denyPermission("conn:2");
    driver.answerQuestion("yes", "conn:1");
    driver.answerQuestionMulti({{"Go?", "yes"}}, "conn:9");

    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(driver.replies().empty());
    EXPECT_EQ(driver.permissions.size(), 1u);
    EXPECT_EQ(driver.questions.size(), 1u);
}

TEST(StatusDriverAnswers, questionAnswersTakeTheFormTheirChannelExpects) {
    RecordingStatusDriver driver;
    const HookEvent notification = driverEvent("Notification", {{"question", "Branch?"}});
    // The extra member "keep" is there to show that the reply extends the original tool input
    // instead of replacing it.
    const HookEvent ask = driverEvent(
        "PermissionRequest", {{"tool_name", "AskUserQuestion"},
                              {"tool_input", {{"questions", {{{"question", "Branch?"}}}}, {"keep", 1}}}});
    // The three questions can share card s1 only because they are queued directly. Through its
    // door, an AskUserQuestion would withdraw the question held before it.
    holdQuestion(driver, driver.hookQuestion(notification, "conn:n", payload("Branch?")));
    holdQuestion(driver, driver.hookQuestion(ask, "conn:a", payload("Branch?", "Branch"), true));
    holdQuestion(driver, driver.codexAppServerQuestion(notification, "conn:c", payload("Branch?")));

    // This is the driver's operation, taking answer text and prompt id. The store's overload of
    // the same name, taking a record and a body, is the one that appears in the call log.
    driver.answerQuestion("main", "conn:n");
    EXPECT_EQ(driver.replies().at("conn:n"), std::vector<std::string>{StatusReplies::notificationAnswer("main")});

    // Without an AskUserQuestion state, the one answer goes under the header.
    driver.answerQuestion("dev", "conn:a");
    // The header "Branch" differs from the text "Branch?", so the key in the reply shows which of
    // them was used. The value is copied because the parsed temporary ends with this statement.
    const JSON input = parsed(driver.replies().at("conn:a").at(0))["hookSpecificOutput"]["decision"]["updatedInput"];
    EXPECT_EQ(input["answers"], (JSON{{"Branch", "dev"}}));
    EXPECT_EQ(input["answer"], "dev");
    EXPECT_EQ(input["keep"], 1);
    EXPECT_EQ(input["questions"], (JSON::array({{{"question", "Branch?"}}})));

    // The first two asks have left the queue, so the head is now "conn:c". Its payload has neither
    // header nor item state, and the answer is logged under "answer".
    driver.answerQuestion("trunk", std::nullopt);
    EXPECT_EQ(driver.callsNamed("resolveCodexAppServerQuestion"), (Arguments{{"conn:c", "answer=trunk"}}));

    EXPECT_TRUE(driver.questions.empty());
    EXPECT_TRUE(driver.cards.at("s1").openPrompts.empty());
    EXPECT_EQ(driver.callsNamed("driverShowNextPending").size(), 3u);
}

TEST(StatusDriverAnswers, multiAnswersGoUnderTheItemKeysByPosition) {
    // The third key differs from the first although both begin with "Tabs?". Answers are stored by
    // key, so equal keys would overwrite each other.
    const AskUserQuestionState three = stateOf({"Tabs?", "Width?", "Tabs?_2"});
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> answers;
        JSON expected;
    };
    // The first member of each answer pair is ignored and only its position counts. In the first
    // row "x" gives "yes" to "Tabs?" and "y" gives "80" to "Width?", while the third question is
    // left out. With no answers the reply still carries an empty object.
    const std::vector<Case> cases = {
        {"fewer answers than questions", {{"x", "yes"}, {"y", "80"}}, {{"Tabs?", "yes"}, {"Width?", "80"}}},
        {"surplus answers dropped", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
         {{"Tabs?", "1"}, {"Width?", "2"}, {"Tabs?_2", "3"}}},
        {"no answers", {}, JSON::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStatusDriver driver;
        holdQuestion(driver, driver.hookQuestion(driverEvent("PermissionRequest", {{"tool_name", "AskUserQuestion"}}),
                                                 "conn:a", three.items[0].payload, true, three));
        // A single answer is refused for an ask of several questions.
        driver.answerQuestion("yes", "conn:a");
        // The ask must survive the refused single answer, since the multi-answer below needs it
        // still held.
        ASSERT_EQ(driver.questions.size(), 1u);

        driver.answerQuestionMulti(c.answers, "conn:a");
        const JSON input =
            parsed(driver.replies().at("conn:a").at(0))["hookSpecificOutput"]["decision"]["updatedInput"];
        EXPECT_EQ(input["answers"], c.expected);
        EXPECT_TRUE(driver.questions.empty());
    }
}

TEST(StatusDriverAnswers, codexCLIQuestionsAreHandedToTheirChannelAndStayQueued) {
    RecordingStatusDriver driver;
    QuestionRequest question = driver.codexCLIQuestion(driverEvent("Notification"), "cli:1", payload("Proceed?"));
    // The item state supplies the key: "yes" is submitted as "q1=yes", not under the question's
    // text.
    question.askUserQuestionState = stateOf({"q1"});
    holdQuestion(driver, question);
    driver.clearCalls();

    // Both calls can reach the same ask because handing an answer to this channel does not take
    // the record out of the queue.
    driver.answerQuestion("yes", "cli:1");
    driver.skipQuestion("cli:1");

    EXPECT_EQ(driver.callsNamed("codexCLISubmit"), (Arguments{{"q1=yes", "cli:1"}}));
    EXPECT_EQ(driver.callsNamed("codexCLIReturnToCodex"), (Arguments{{"cli:1"}}));
    // The driver does not settle the ask itself here, so the record and the open prompt both
    // remain and no next ask is shown.
    EXPECT_EQ(driver.questions.size(), 1u);
    EXPECT_EQ(openIds(driver, "s1"), std::vector<std::string>{"cli:1"});
    EXPECT_EQ(driver.callsNamed("driverShowNextPending").size(), 0u);
}

TEST(StatusDriverAnswers, skippingRepliesWithTheSkipBodyOfTheAsksForm) {
    RecordingStatusDriver driver;
    holdQuestion(driver, driver.hookQuestion(driverEvent("PermissionRequest", {{"tool_name", "AskUserQuestion"}}),
                                             "conn:a", payload("Tabs?"), true));
    holdQuestion(driver, driver.hookQuestion(driverEvent("Notification"), "conn:n", payload("Go?")));
    holdQuestion(driver, driver.codexAppServerQuestion(driverEvent("Notification"), "conn:c", payload("Go?")));

    // Each skip removes the head, so three calls without an id work through "conn:a", "conn:n" and
    // "conn:c" in the order they were held.
    driver.skipQuestion(std::nullopt);
    driver.skipQuestion(std::nullopt);
    driver.skipQuestion(std::nullopt);

    EXPECT_EQ(driver.replies().at("conn:a"), std::vector<std::string>{StatusReplies::deny()});
    EXPECT_EQ(driver.replies().at("conn:n"), std::vector<std::string>{StatusReplies::notificationSkipped()});
    // One entry holding no value means the channel was resolved once without answers, which
    // differs from being given an empty set of answers.
    EXPECT_EQ(driver.appServerAnswers().at("conn:c"),
              std::vector<std::optional<QuestionResolution::Answers>>{std::nullopt});
    EXPECT_TRUE(driver.questions.empty());
    EXPECT_TRUE(driver.cards.at("s1").openPrompts.empty());
}

TEST(StatusDriverAnswers, dismissingAQuestionKeepsItHeldBehindTheOthers) {
    RecordingStatusDriver driver;
    holdQuestion(driver, driver.hookQuestion(driverEvent("Notification"), "conn:1", payload("One?")));
    holdQuestion(driver, driver.hookQuestion(driverEvent("Notification"), "conn:2", payload("Two?")));
    driver.clearCalls();

    driver.dismissQuestionPrompt("conn:1");

    ASSERT_EQ(driver.questions.size(), 2u);
    // Dismissing rotates the queue from 1, 2 to 2, 1, so the other question becomes the head.
    EXPECT_EQ(driver.questions[0].promptId, "conn:2");
    EXPECT_EQ(driver.questions[1].promptId, "conn:1");
    EXPECT_TRUE(driver.replies().empty());
    // The card's prompts keep their original order and both stay open, because a dismissed
    // question is still waiting for an answer.
    EXPECT_EQ(openIds(driver, "s1"), (std::vector<std::string>{"conn:1", "conn:2"}));
    // No answer or abandon call appears. The dismissal is noted and the engagement cleared before
    // the next ask is shown.
    EXPECT_EQ(driver.callNames(), (std::vector<std::string>{"driverQuestionDismissed", "clearPromptEngagement",
                                                             "driverShowNextPending", "driverRefresh"}));
    EXPECT_EQ(driver.callsNamed("driverQuestionDismissed"), (Arguments{{"true", "conn:1"}}));
}

TEST(StatusDriverAnswers, anAskWithoutSessionIdResolvesOnTheDefaultCard) {
    RecordingStatusDriver driver;
    // The JSON null removes the "s1" that driverEvent would otherwise supply, leaving an event
    // with no session id.
    holdPermission(driver, driverEvent("PermissionRequest", {{"session_id", nullptr}, {"tool_name", "Bash"}}),
                   "conn:1");
    ASSERT_EQ(openIds(driver, "default"), std::vector<std::string>{"conn:1"});

    driver.approvePermission(false, std::nullopt);

    // The driver's own fallback key has to agree with the helper's, both when clearing the prompt
    // and when reporting the drained session.
    EXPECT_TRUE(driver.cards.at("default").openPrompts.empty());
    EXPECT_EQ(driver.callsNamed("driverPermissionsDrained"), (Arguments{{"default"}}));
}
