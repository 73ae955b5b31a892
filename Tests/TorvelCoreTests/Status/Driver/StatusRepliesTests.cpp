/*
 * Pins the JSON replies that StatusReplies builds for agent hooks, and the flags and question
 * lists it derives from hook events. Payloads pass through eventWith, which writes them out as
 * text and has HookEvent::make read them back, so the code under test gets parsed events and not
 * hand-built ones. Fixed replies are compared byte by byte; replies that carry data are parsed
 * first and compared as JSON, so escaping does not matter there. Test data is constant or local to
 * a test, so no test relies on another having run.
 */
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include "TorvelCore/Status/Driver/AlwaysAllowKeeper.h"

#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Fills in PermissionRequest when the payload names no event, so a case that needs another event,
// such as PreToolUse, has to say so itself. The payload is taken by value, which keeps the default
// out of the caller's JSON. If make gives nothing back, value() throws and the test fails there.
HookEvent eventWith(JSON payload) {
    if (!payload.contains("hook_event_name")) payload["hook_event_name"] = "PermissionRequest";
    return HookEvent::make(payload.dump()).value();
}

// Names no event, so eventWith makes this a PermissionRequest. The tool input goes in whole, with
// its odd types and empty lists intact.
HookEvent askWithToolInput(const JSON& toolInput) {
    return eventWith({{"tool_name", "AskUserQuestion"}, {"tool_input", toolInput}});
}

// Uses EXPECT because ASSERT cannot return from a function that yields a value. A body that does
// not parse is reported with its text, and the null JSON returned instead makes the caller's
// comparison fail rather than throw.
JSON parsedBody(const std::string& body) {
    const auto parsed = JSONReading::parse(body);
    EXPECT_TRUE(parsed.has_value()) << body;
    return parsed.value_or(JSON());
}

// Builds an expected item. For the options, nullopt and an empty vector are different results: the
// first means no usable options were found, the second that there was a list of option objects
// without a label among them.
AskUserQuestionItem item(std::string question, std::optional<std::vector<std::string>> options,
                         std::optional<std::vector<std::string>> descriptions, std::optional<std::string> header,
                         std::string answerKey, bool multiSelect = false) {
    return AskUserQuestionItem{QuestionPayload(std::move(question), std::move(options), std::move(descriptions),
                                               std::move(header), false),
                               std::move(answerKey), multiSelect};
}

// The byte 0xff occurs nowhere in valid UTF-8, so a string holding it cannot be written as JSON
// text. The letters before it keep the name from being empty, which zcodeAlwaysAllow handles as a
// case of its own. The escape has to stay last: a hex digit after it would be read as part of it.
const std::string invalidUTF8 = "Bash\xff";

} // namespace

TEST(StatusReplies, fixedBodiesAreExactBytes) {
    // The body is held by reference, so the table looks at the reply itself and not at a copy.
    struct Case { const std::string& body; std::string bytes; std::size_t length; };
    const Case cases[] = {
        {StatusReplies::allow(),
         R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})", 92},
        {StatusReplies::deny(),
         R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny"}}})", 91},
        {StatusReplies::notificationSkipped(), R"({"hookSpecificOutput":{"hookEventName":"Notification"}})", 55},
        {StatusReplies::noDecision(), "{}", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.body, c.bytes);
        // The length is written out apart from the bytes, so a change to a reply's size has to be
        // made in two places. Allow has 92 bytes and deny 91, as "deny" is one letter shorter.
        EXPECT_EQ(c.body.size(), c.length);
    }
    // Two calls have to give the same object, not just equal text.
    EXPECT_EQ(&StatusReplies::deny(), &StatusReplies::deny());
}

// Claude Code keeps a rule of the whole tool only as its name alone; the other agents that read
// this reply keep the form with the content "*" they have always been given.
TEST(StatusReplies, alwaysAllowAddsASessionRuleForTheWholeTool) {
    struct Case { std::optional<std::string> toolName; bool claude; JSON rule; };
    // For other agents the mcp__ name goes out without ruleContent, while mcp_single_underscore,
    // with one underscore after mcp, still gets "*". A missing tool name does not stop the reply:
    // the rule is written with an empty toolName.
    const Case cases[] = {
        {"Bash", true, {{"toolName", "Bash"}}},
        {"Edit", true, {{"toolName", "Edit"}}},
        {"mcp__github__create_issue", true, {{"toolName", "mcp__github__create_issue"}}},
        {std::nullopt, true, {{"toolName", ""}}},
        {"Bash", false, {{"toolName", "Bash"}, {"ruleContent", "*"}}},
        {"mcp__github__create_issue", false, {{"toolName", "mcp__github__create_issue"}}},
        {"mcp_single_underscore", false, {{"toolName", "mcp_single_underscore"}, {"ruleContent", "*"}}},
        {std::nullopt, false, {{"toolName", ""}, {"ruleContent", "*"}}},
        {"path/with/slash", false, {{"toolName", "path/with/slash"}, {"ruleContent", "*"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolName.value_or("<none>") + (c.claude ? " for Claude Code" : " for another agent"));
        const std::string body =
            c.claude ? StatusReplies::claudeAlwaysAllow(c.toolName) : StatusReplies::wildcardAlwaysAllow(c.toolName);
        // No tool name in the table holds a space, so one found here comes from the layout of the
        // JSON. A new case whose name has a space would fail this check without the reply being
        // wrong.
        EXPECT_EQ(body.find_first_of(" \n"), std::string::npos) << "compact: " << body;
        // A brace list made up of pairs that start with a text is read as an object, so
        // JSON::array is spelled out wherever the reply needs a list, even a list of one.
        const JSON expected = {{"hookSpecificOutput",
                                {{"hookEventName", "PermissionRequest"},
                                 {"decision",
                                  {{"behavior", "allow"},
                                   {"updatedPermissions", JSON::array({{{"type", "addRules"},
                                                                        {"rules", JSON::array({c.rule})},
                                                                        {"behavior", "allow"},
                                                                        {"destination", "session"}}})}}}}}};
        EXPECT_EQ(parsedBody(body), expected);
    }
}

// The installer writes Claude Code's hooks with no source name, and the bridge names the agent only
// where it recognises its program: an event that names no agent gets every reply and rule a Claude
// Code event gets, however Claude Code was started. Events that name another agent keep theirs.
TEST(StatusReplies, anEventThatNamesNoAgentIsAnsweredAsClaudeCodes) {
    // Covers a tool with input, an MCP tool, a plan, two other hook events and an empty payload,
    // which eventWith still turns into a PermissionRequest.
    const JSON asks[] = {
        {{"tool_name", "Bash"}, {"tool_input", {{"command", "ls"}}}},
        {{"tool_name", "mcp__probe__echo"}},
        {{"tool_name", "ExitPlanMode"}, {"tool_input", {{"plan", "Do it"}}}},
        {{"hook_event_name", "PreToolUse"}, {"tool_name", "Write"}},
        {{"hook_event_name", "Notification"}, {"notification_type", "permission_prompt"}},
        JSON::object(),
    };
    for (const JSON& ask : asks) {
        SCOPED_TRACE(ask.dump());
        // The two events differ in _source alone, so any difference in the replies comes from the
        // missing source.
        JSON named = ask;
        named["_source"] = "claude";
        const HookEvent claude = eventWith(named);
        const HookEvent unnamed = eventWith(ask);
        // Checked on its own because the comparisons below would also hold if both events were
        // taken for the same wrong agent.
        EXPECT_EQ(unnamed.agentSource(), "claude");
        EXPECT_EQ(StatusReplies::alwaysAllow(unnamed), StatusReplies::alwaysAllow(claude));
        EXPECT_EQ(alwaysAllowKeeper(unnamed), alwaysAllowKeeper(claude));
        EXPECT_EQ(StatusReplies::gateRunsOnNoDecision(unnamed), StatusReplies::gateRunsOnNoDecision(claude));
        EXPECT_EQ(StatusReplies::turnGoesOnAfterDeny(unnamed), StatusReplies::turnGoesOnAfterDeny(claude));
        EXPECT_EQ(StatusReplies::answeredAtOnce(unnamed), StatusReplies::answeredAtOnce(claude));
        EXPECT_EQ(StatusReplies::alwaysAllowedAtOnce(unnamed), StatusReplies::alwaysAllowedAtOnce(claude));
        EXPECT_EQ(StatusReplies::isZcodeEvent(unnamed), StatusReplies::isZcodeEvent(claude));
    }

    struct Case { JSON source; std::optional<std::string> agent; std::string always; };
    // A missing source and an unknown one part ways here. With no source, or one that is a number,
    // the agent is "claude" and gets the Claude rule; "no-such-agent" is text, so the event names
    // an agent, but none that is known, and it gets the wildcard form. "Claude" shows that case is
    // ignored.
    const Case cases[] = {
        {nullptr, "claude", StatusReplies::claudeAlwaysAllow("Bash")},
        {"Claude", "claude", StatusReplies::claudeAlwaysAllow("Bash")},
        {42, "claude", StatusReplies::claudeAlwaysAllow("Bash")},  // a source that is no text names none
        {"cursor", "cursor", StatusReplies::wildcardAlwaysAllow("Bash")},
        {"zcode", "zcode", StatusReplies::zcodeAlwaysAllow("Bash")},
        {"no-such-agent", std::nullopt, StatusReplies::wildcardAlwaysAllow("Bash")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.dump());
        JSON payload = {{"tool_name", "Bash"}};
        // A null source in the table means the key is left out, so the first case tests an absent
        // _source and not a JSON null.
        if (!c.source.is_null()) payload["_source"] = c.source;
        const HookEvent event = eventWith(payload);
        EXPECT_EQ(event.agentSource(), c.agent);
        EXPECT_EQ(StatusReplies::alwaysAllow(event), c.always);
    }
}

TEST(StatusReplies, zcodeAlwaysAllowNeedsAToolName) {
    // With no name there is nothing to make a rule for, so the reply shrinks to the plain allow.
    // The other two forms answer a missing name differently: they keep the rule with an empty
    // toolName.
    EXPECT_EQ(StatusReplies::zcodeAlwaysAllow(std::nullopt), StatusReplies::allow());
    EXPECT_EQ(StatusReplies::zcodeAlwaysAllow(""), StatusReplies::allow());

    // This form puts its rules under permissionUpdates, where the others use updatedPermissions,
    // and it has no destination. The whole body is compared, so a key carried over from the other
    // form would fail the test.
    const JSON expected = {{"hookSpecificOutput",
                            {{"hookEventName", "PermissionRequest"},
                             {"decision",
                              {{"behavior", "allow"},
                               {"permissionUpdates", JSON::array({{{"type", "addRules"},
                                                                   {"behavior", "allow"},
                                                                   {"rules", JSON::array({{{"toolName", "Edit"}}})}}})}}}}}};
    EXPECT_EQ(parsedBody(StatusReplies::zcodeAlwaysAllow("Edit")), expected);
}

TEST(StatusReplies, dataBodiesCarryTheirValuesUnchanged) {
    // The slash, the quotes and the number are there to be damaged: text has to survive escaping
    // and parsing, also when it is a key, and 3 has to come back as a number.
    const JSON updatedInput = {{"questions", JSON::array({{{"question", "Which/where?"}}})},
                               {"answers", {{"Which/where?", "src/\"main\""}}},
                               {"count", 3}};
    // The extra parentheses around the expected JSON are needed, since the preprocessor would
    // otherwise split the macro's arguments at the commas between the braces.
    EXPECT_EQ(parsedBody(StatusReplies::askUserQuestionAllow(updatedInput)),
              (JSON{{"hookSpecificOutput",
                     {{"hookEventName", "PermissionRequest"},
                      {"decision", {{"behavior", "allow"}, {"updatedInput", updatedInput}}}}}}));

    // The newline at the end belongs to the answer and must not be trimmed.
    EXPECT_EQ(parsedBody(StatusReplies::notificationAnswer("yes/no \"both\"\n")),
              (JSON{{"hookSpecificOutput", {{"hookEventName", "Notification"}, {"answer", "yes/no \"both\"\n"}}}}));
}

TEST(StatusReplies, bodiesThatCannotBeWrittenFallBack) {
    EXPECT_EQ(StatusReplies::claudeAlwaysAllow(invalidUTF8), StatusReplies::noDecision());
    EXPECT_EQ(StatusReplies::wildcardAlwaysAllow(invalidUTF8), StatusReplies::noDecision());
    // Here the fallback is the plain allow and not the empty reply: the call is still allowed,
    // just without a rule, as for a missing name.
    EXPECT_EQ(StatusReplies::zcodeAlwaysAllow(invalidUTF8), StatusReplies::allow());
    EXPECT_EQ(StatusReplies::notificationAnswer(invalidUTF8), StatusReplies::noDecision());
    // The bad bytes sit two levels down in the input. A JSON value can hold them, and the failure
    // comes when the body is written as text.
    EXPECT_EQ(StatusReplies::askUserQuestionAllow({{"answers", {{"q", invalidUTF8}}}}), StatusReplies::noDecision());
}

TEST(StatusReplies, updatedInputFoldsAnswersIntoTheToolInput) {
    // The questions value is a text on purpose: the tool's own questions are passed on without a
    // look at their type.
    const JSON toolInput = {{"questions", "kept whatever its type"}, {"answer", "old"}, {"extra", {{"a", 1}}}};
    // In the inputs nullopt means "leave as it is": without an answer the old "answer" stays, and
    // without original questions the tool input's own are kept.
    struct Case {
        const char* name;
        std::optional<JSON> toolInput;
        std::map<std::string, std::string> answers;
        std::optional<std::string> answer;
        std::optional<std::vector<JSON>> originalQuestions;
        JSON expected;
    };
    // In the second case the original list replaces the text under questions, "old" becomes "A",
    // and extra is carried along. In the last there is nothing to fold into, so questions starts
    // as an empty list; the answer whose key happens to be "answer" stays inside answers and does
    // not become a top-level field.
    const Case cases[] = {
        {"own questions, empty answers", toolInput, {}, std::nullopt, std::nullopt,
         {{"questions", "kept whatever its type"}, {"answer", "old"}, {"extra", {{"a", 1}}}, {"answers", JSON::object()}}},
        {"original questions win, answer replaced", toolInput, {{"Pick", "A"}}, "A",
         std::vector<JSON>{JSON{{"question", "Pick"}}},
         {{"questions", JSON::array({{{"question", "Pick"}}})}, {"answer", "A"}, {"extra", {{"a", 1}}},
          {"answers", {{"Pick", "A"}}}}},
        {"no tool input", std::nullopt, {{"answer", "x"}}, std::nullopt, std::nullopt,
         {{"questions", JSON::array()}, {"answers", {{"answer", "x"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HookEvent event = c.toolInput ? askWithToolInput(*c.toolInput) : eventWith({{"tool_name", "AskUserQuestion"}});
        EXPECT_EQ(StatusReplies::askUserQuestionUpdatedInput(event, c.answers, c.answer, c.originalQuestions),
                  c.expected);
    }
}

TEST(StatusReplies, questionListItemsGetUniqueAnswerKeysAndTheirOptions) {
    // Labels and descriptions are gathered separately: the first question's four options give the
    // labels A and B and the descriptions first and unlabelled, so equal positions in the two
    // lists need not stem from one option. The label 7 is passed over because it is no text. The
    // other questions hold values of the wrong type, which count as absent.
    const JSON toolInput = {{"questions", JSON::array({
        {{"question", "Pick"}, {"header", "Choice"}, {"multiSelect", true},
         {"options", JSON::array({{{"label", "A"}, {"description", "first"}},
                                  {{"label", "B"}},
                                  {{"description", "unlabelled"}},
                                  {{"label", 7}}})}},
        {{"question", "Pick"}, {"options", JSON::array({"texts", "ignored"})}, {"multiSelect", "yes"}},
        {{"question", "Pick_2"}, {"options", JSON::array()}},
        {{"question", "Pick"}, {"header", 3}},
        {{"question", 42}},
        {{"question", ""}},
    })}};
    // Answer keys are made unique in list order, against the keys already given out. The second
    // Pick becomes Pick_2, so the question really called Pick_2 has to move on to Pick_2_2, and
    // the next Pick finds both Pick and Pick_2 taken and gets Pick_3. A question that is no text
    // is called Question, while an empty one stays empty, key included.
    const std::vector<AskUserQuestionItem> expected = {
        item("Pick", std::vector<std::string>{"A", "B"}, std::vector<std::string>{"first", "unlabelled"}, "Choice",
             "Pick", true),
        item("Pick", std::nullopt, std::nullopt, std::nullopt, "Pick_2"),
        item("Pick_2", std::nullopt, std::nullopt, std::nullopt, "Pick_2_2"),
        item("Pick", std::nullopt, std::nullopt, std::nullopt, "Pick_3"),
        item("Question", std::nullopt, std::nullopt, std::nullopt, "Question"),
        item("", std::nullopt, std::nullopt, std::nullopt, ""),
    };
    const auto items = StatusReplies::askUserQuestionItems(askWithToolInput(toolInput));
    EXPECT_EQ(items, expected);
    // item() passes no value for allowsOther, so the comparison above does not show what it is;
    // this pins it to true.
    for (const AskUserQuestionItem& each : items) EXPECT_TRUE(each.allowsOther);
}

TEST(StatusReplies, unusableQuestionListFallsBackToOneTopLevelQuestion) {
    struct Case { const char* name; std::optional<JSON> toolInput; std::vector<AskUserQuestionItem> expected; };
    // One stray element discards the whole list, the valid "Listed" question too. The fallback
    // question has the fixed key "answer" and, unlike a listed question, accepts options given as
    // plain texts. Option objects give their labels and lose their descriptions. An empty question
    // text yields no item at all, whereas in a list it yields an empty one.
    const Case cases[] = {
        {"a non-object element voids the list",
         JSON{{"questions", JSON::array({{{"question", "Listed"}}, "stray"})}, {"question", "Top"},
              {"options", JSON::array({"Yes", "No"})}},
         {item("Top", std::vector<std::string>{"Yes", "No"}, std::nullopt, std::nullopt, "answer")}},
        {"empty list, option objects give their labels",
         JSON{{"questions", JSON::array()}, {"options", JSON::array({{{"label", "Go"}, {"description", "d"}}, {{"x", 1}}})}},
         {item("Question", std::vector<std::string>{"Go"}, std::nullopt, std::nullopt, "answer")}},
        {"labelless option objects stay an empty list",
         JSON{{"question", "Q"}, {"options", JSON::array({{{"x", 1}}})}},
         {item("Q", std::vector<std::string>{}, std::nullopt, std::nullopt, "answer")}},
        {"mixed options are none", JSON{{"question", "Q"}, {"options", JSON::array({"a", {{"label", "b"}}})}},
         {item("Q", std::nullopt, std::nullopt, std::nullopt, "answer")}},
        {"no tool input", std::nullopt, {item("Question", std::nullopt, std::nullopt, std::nullopt, "answer")}},
        {"empty question text", JSON{{"question", ""}, {"options", JSON::array({"a"})}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a tool input the key is left out altogether, which is not the same as sending
        // null.
        const HookEvent event = c.toolInput ? askWithToolInput(*c.toolInput) : eventWith({{"tool_name", "AskUserQuestion"}});
        EXPECT_EQ(StatusReplies::askUserQuestionItems(event), c.expected);
    }
}

TEST(StatusReplies, gateRunsOnNoDecisionForPiAndOpenclawAgents) {
    struct Case { const char* name; JSON payload; bool runs; };
    // The ids are read before the source, so a pi- id wins over "claude", yet an id that says
    // nothing, such as s1, still lets the source decide. Among the ids the first that is text
    // counts: "abc" ends the search before pi-ppid-1 is seen, while the number 5 is skipped. The
    // dash is part of the prefix, so pi123 does not match.
    const Case cases[] = {
        {"pi tool-call id, even null", {{"_pi_tool_call_id", nullptr}, {"_source", "claude"}}, true},
        {"sent pi- id beats the claude source", {{"_sent_session_id", "pi-ppid-42"}, {"_source", "claude"}}, true},
        {"openclaw- session id", {{"session_id", "openclaw-ppid-7"}}, true},
        {"camel-case session id", {{"sessionId", "pi-ppid-7"}}, true},
        {"pi without the dash", {{"session_id", "pi123"}, {"_source", "claude"}}, false},
        {"first text id decides", {{"_sent_session_id", "abc"}, {"session_id", "pi-ppid-1"}}, false},
        {"non-text id is passed over", {{"_sent_session_id", 5}, {"session_id", "pi-ppid-1"}}, true},
        {"pi source, spelled loosely", {{"session_id", "s1"}, {"_source", " PI "}}, true},
        {"openclaw source", {{"_source", "openclaw"}}, true},
        {"claude source", {{"session_id", "s1"}, {"_source", "claude"}}, false},
        {"no source", {{"session_id", "s1"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StatusReplies::gateRunsOnNoDecision(eventWith(c.payload)), c.runs);
    }
}

TEST(StatusReplies, zcodeEventsAreRecognisedByTheirNormalisedSource) {
    EXPECT_TRUE(StatusReplies::isZcodeEvent(eventWith({{"_source", "zcode"}})));
    // Blanks, the line break and capitals around the name are removed before the comparison.
    EXPECT_TRUE(StatusReplies::isZcodeEvent(eventWith({{"_source", " ZCode\n"}})));
    EXPECT_FALSE(StatusReplies::isZcodeEvent(eventWith({{"_source", "claude"}})));
    // The key must be _source; a plain "source" in the payload says nothing about the agent.
    EXPECT_FALSE(StatusReplies::isZcodeEvent(eventWith({{"source", "zcode"}})));
}

TEST(StatusReplies, keepSentSessionIdPreservesOnlyGatedAgentIds) {
    struct Case { const char* name; JSON payload; JSON expected; };
    // gateRunsOnNoDecision reads _sent_session_id before the other ids, so a copy kept here goes
    // on deciding even if session_id is changed afterwards. That is why an existing value is not
    // overwritten: pi-old stays although session_id now says pi-new. As there, the first text id
    // counts, so "abc" hides the pi- id behind it.
    const Case cases[] = {
        {"pi- id kept", {{"session_id", "pi-ppid-3"}}, {{"session_id", "pi-ppid-3"}, {"_sent_session_id", "pi-ppid-3"}}},
        {"camel-case openclaw- id kept", {{"sessionId", "openclaw-ppid-3"}},
         {{"sessionId", "openclaw-ppid-3"}, {"_sent_session_id", "openclaw-ppid-3"}}},
        {"snake-case id is read first", {{"session_id", "abc"}, {"sessionId", "pi-ppid-3"}},
         {{"session_id", "abc"}, {"sessionId", "pi-ppid-3"}}},
        {"non-text snake-case id falls through", {{"session_id", 1}, {"sessionId", "pi-ppid-3"}},
         {{"session_id", 1}, {"sessionId", "pi-ppid-3"}, {"_sent_session_id", "pi-ppid-3"}}},
        {"existing value untouched", {{"_sent_session_id", "pi-old"}, {"session_id", "pi-new"}},
         {{"_sent_session_id", "pi-old"}, {"session_id", "pi-new"}}},
        {"other ids unchanged", {{"session_id", "claude-1"}}, {{"session_id", "claude-1"}}},
        {"no id", JSON::object(), JSON::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // keepSentSessionId changes the payload in place, and the cases are const, so it works on
        // a copy.
        JSON payload = c.payload;
        StatusReplies::keepSentSessionId(payload);
        EXPECT_EQ(payload, c.expected);
    }
}
