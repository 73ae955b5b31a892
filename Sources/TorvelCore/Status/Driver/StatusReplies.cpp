/*
 * Builds the JSON texts that answer a held hook and tells from an event's fields which of them
 * fits its agent. The allow bodies that carry a rule or a changed input share one envelope,
 * `permissionDecision`, and fall back to a fixed body when the JSON writer gives nothing.
 * Questions make a round trip: the tool input is read into items with an answer key each, and the
 * answers are later written back into a copy of that input.
 */
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <exception>

namespace torvel::StatusReplies {

namespace {

constexpr std::string_view mcpToolPrefix = "mcp__";
constexpr std::string_view piSessionPrefix = "pi-";
constexpr std::string_view openclawSessionPrefix = "openclaw-";

// nlohmann turns a braced list whose elements are all pairs starting with a string into an object,
// which is what gives the nesting here.
JSON permissionDecision(JSON decision) {
    return {{"hookSpecificOutput", {{"hookEventName", "PermissionRequest"}, {"decision", std::move(decision)}}}};
}

// Allow, adding the rule for the rest of the session.
std::string sessionRuleAllow(JSON rule) {
    // `JSON::array` is spelled out because a braced list with a single element does not reliably
    // become an array of one.
    JSON update = {{"type", "addRules"},
                   {"rules", JSON::array({std::move(rule)})},
                   {"behavior", "allow"},
                   {"destination", "session"}};
    const JSON body = permissionDecision({{"behavior", "allow"}, {"updatedPermissions", JSON::array({std::move(update)})}});
    return JSONWriting::write(body).value_or(noDecision());
}

bool hasGatedSessionPrefix(std::string_view sessionId) {
    return sessionId.starts_with(piSessionPrefix) || sessionId.starts_with(openclawSessionPrefix);
}

// One element of another kind fails the whole list, while an empty array passes. A null pointer or
// a value that is no array fails. The member pointer picks the kind, so the same loop tests for
// objects and for strings.
bool isListOf(const JSON* value, bool (JSON::*isKind)() const noexcept) {
    if (!value || !value->is_array()) return false;
    for (const JSON& element : *value) {
        if (!(element.*isKind)()) return false;
    }
    return true;
}

std::vector<std::string> texts(const JSON& objects, std::string_view key) {
    std::vector<std::string> found;
    for (const JSON& object : objects) {
        if (auto text = JSONReading::string(object, key)) found.push_back(std::move(*text));
    }
    return found;
}

std::optional<std::vector<std::string>> noneWhenEmpty(std::vector<std::string> values) {
    if (values.empty()) return std::nullopt;
    return values;
}

// Answers are kept in a map by this key, so two questions with the same text need different ones.
// Three questions "Which?" get "Which?", "Which?_2" and "Which?_3"; a suffix already taken by
// another question's own text is passed over.
std::string unusedAnswerKey(const std::string& question, std::set<std::string>& used) {
    std::string key = question;
    for (int suffix = 2; used.contains(key); ++suffix) key = question + "_" + std::to_string(suffix);
    used.insert(key);
    return key;
}

AskUserQuestionItem itemFromListedQuestion(const JSON& element, std::set<std::string>& usedKeys) {
    std::string question = JSONReading::string(element, "question").value_or("Question");
    std::optional<std::vector<std::string>> labels;
    std::optional<std::vector<std::string>> descriptions;
    const JSON* options = JSONReading::member(element, "options");
    // Options that are not all objects leave both lists unset, and the question is still kept.
    if (isListOf(options, &JSON::is_object)) {
        labels = noneWhenEmpty(texts(*options, "label"));
        descriptions = noneWhenEmpty(texts(*options, "description"));
    }
    // The key has to be made before the next statement moves the question's text away.
    std::string answerKey = unusedAnswerKey(question, usedKeys);
    return AskUserQuestionItem{
        QuestionPayload(std::move(question), std::move(labels), std::move(descriptions),
                        JSONReading::string(element, "header"), false),
        std::move(answerKey),
        JSONReading::boolean(element, "multiSelect").value_or(false),
        true,
    };
}

// A tool input that asks one question at its top level.
std::vector<AskUserQuestionItem> singleQuestionItem(const JSON& input) {
    std::string question = JSONReading::string(input, "question").value_or("Question");
    // The default above stands in only when there is no text under "question"; text that is
    // present but empty ends here with no item.
    if (question.empty()) return {};
    std::optional<std::vector<std::string>> options;
    const JSON* listed = JSONReading::member(input, "options");
    // An empty array passes this first test and gives an empty option list, not an unset one. A
    // list mixing strings and objects fails both tests and leaves the options unset.
    if (isListOf(listed, &JSON::is_string)) {
        options = listed->get<std::vector<std::string>>();
    } else if (isListOf(listed, &JSON::is_object)) {
        options = texts(*listed, "label");
    }
    return {AskUserQuestionItem{
        QuestionPayload(std::move(question), std::move(options), std::nullopt, std::nullopt, false),
        "answer",
        false,
        true,
    }};
}

} // namespace

const std::set<std::string>& sourcesWhoseGateRunsOnNoDecision() {
    // Allocated once and never freed, so the reference stays valid even while other static objects
    // are destroyed at exit. The fixed bodies below are held the same way.
    static const auto* sources = new std::set<std::string>{"pi", "openclaw"};
    return *sources;
}

const std::string& allow() {
    static const auto* body =
        new std::string(R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow"}}})");
    return *body;
}

const std::string& deny() {
    static const auto* body =
        new std::string(R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"deny"}}})");
    return *body;
}

const std::string& notificationSkipped() {
    static const auto* body = new std::string(R"({"hookSpecificOutput":{"hookEventName":"Notification"}})");
    return *body;
}

const std::string& noDecision() {
    static const auto* body = new std::string("{}");
    return *body;
}

std::string claudeAlwaysAllow(const std::optional<std::string>& toolName) {
    return sessionRuleAllow({{"toolName", toolName.value_or("")}});
}

std::string wildcardAlwaysAllow(const std::optional<std::string>& toolName) {
    const std::string name = toolName.value_or("");
    JSON rule = {{"toolName", name}};
    // "Bash" gives a rule with the name and the content "*", while "mcp__files__read" gives one
    // with the name alone.
    if (!name.starts_with(mcpToolPrefix)) rule["ruleContent"] = "*";
    return sessionRuleAllow(std::move(rule));
}

std::string alwaysAllow(const HookEvent& event) {
    if (isZcodeEvent(event)) return zcodeAlwaysAllow(event.toolName);
    if (event.agentSource() == "claude") return claudeAlwaysAllow(event.toolName);
    return wildcardAlwaysAllow(event.toolName);
}

std::string zcodeAlwaysAllow(const std::optional<std::string>& toolName) {
    // An empty name counts as no name, so no rule is sent that names no tool.
    if (!toolName || toolName->empty()) return allow();
    JSON update = {{"type", "addRules"},
                   {"behavior", "allow"},
                   {"rules", JSON::array({JSON{{"toolName", *toolName}}})}};
    // ZCode's form differs from `sessionRuleAllow` in two places: the member is
    // `permissionUpdates`, and the update carries no destination.
    const JSON body = permissionDecision({{"behavior", "allow"}, {"permissionUpdates", JSON::array({std::move(update)})}});
    return JSONWriting::write(body).value_or(allow());
}

JSON askUserQuestionUpdatedInput(const HookEvent& event, const std::map<std::string, std::string>& answers,
                                 const std::optional<std::string>& answer,
                                 const std::optional<std::vector<JSON>>& originalQuestions) {
    JSON input = event.toolInput.value_or(JSON::object());
    // Questions passed in replace those in the input; otherwise the input's own stay, and an empty
    // list is put in when it has none. The result therefore has both "questions" and "answers".
    if (originalQuestions) {
        input["questions"] = JSON(*originalQuestions);
    } else if (!input.contains("questions")) {
        input["questions"] = JSON::array();
    }
    input["answers"] = JSON(answers);
    if (answer) input["answer"] = *answer;
    return input;
}

std::string askUserQuestionAllow(const JSON& updatedInput) {
    const JSON body = permissionDecision({{"behavior", "allow"}, {"updatedInput", updatedInput}});
    return JSONWriting::write(body).value_or(noDecision());
}

std::string notificationAnswer(std::string_view answer) {
    const JSON body = {{"hookSpecificOutput", {{"hookEventName", "Notification"}, {"answer", std::string(answer)}}}};
    return JSONWriting::write(body).value_or(noDecision());
}

std::vector<AskUserQuestionItem> askUserQuestionItems(const HookEvent& event) {
    const JSON input = event.toolInput.value_or(JSON::object());
    const JSON* questions = JSONReading::member(input, "questions");
    if (isListOf(questions, &JSON::is_object)) {
        std::vector<AskUserQuestionItem> items;
        // Shared by the whole loop, as answer keys must differ across all questions of the event.
        std::set<std::string> usedKeys;
        for (const JSON& element : *questions) items.push_back(itemFromListedQuestion(element, usedKeys));
        // An empty list passes the test above but yields nothing, so it too is read as a single
        // top-level question.
        if (!items.empty()) return items;
    }
    return singleQuestionItem(input);
}

bool gateRunsOnNoDecision(const HookEvent& event) {
    if (event.member("_pi_tool_call_id")) return true;
    for (std::string_view key : {sentSessionIdKey, std::string_view("session_id"), std::string_view("sessionId")}) {
        if (const auto sessionId = event.string(key)) {
            if (hasGatedSessionPrefix(*sessionId)) return true;
            // Only the first key that holds text is judged. With "_sent_session_id" as "pi-7" and
            // "session_id" as "abc" the kept id answers true; with "abc" alone the loop stops and
            // the source below decides.
            break;
        }
    }
    const std::optional<std::string>& source = event.agentSource();
    return source && sourcesWhoseGateRunsOnNoDecision().contains(*source);
}

bool turnGoesOnAfterDeny(const HookEvent& event) { return event.agentSource() == "gemini"; }

std::string_view answeredAtOnce(const HookEvent& event) {
    const std::optional<std::string>& source = event.agentSource();
    const bool geminiFamily = source && SessionSnapshot::geminiFamilySources().contains(*source);
    // The view points into a string that is never freed, so it outlives the call.
    return geminiFamily && event.normalizedName() == "PreToolUse" ? notHeld : std::string_view(noDecision());
}

std::string_view alwaysAllowedAtOnce(const HookEvent& event) {
    // Only the source "gemini" is tested here, not the whole family as in `answeredAtOnce`, so a
    // pre-tool call from another family member gets the allow body.
    const bool geminiPreTool = event.agentSource() == "gemini" && event.normalizedName() == "PreToolUse";
    return geminiPreTool ? notHeld : std::string_view(allow());
}

bool isZcodeEvent(const HookEvent& event) { return event.agentSource() == "zcode"; }

void keepSentSessionId(JSON& payload) {
    // An id already kept stays, so a second rewrite cannot put an already rewritten id in its
    // place.
    if (!payload.is_object() || payload.contains(sentSessionIdKey)) return;
    auto sessionId = JSONReading::string(payload, "session_id");
    if (!sessionId) sessionId = JSONReading::string(payload, "sessionId");
    if (sessionId && hasGatedSessionPrefix(*sessionId)) payload[std::string(sentSessionIdKey)] = *sessionId;
}

} // namespace torvel::StatusReplies
