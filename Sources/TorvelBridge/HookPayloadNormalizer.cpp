#include "TorvelBridge/HookPayloadNormalizer.h"

#include "TorvelCore/Cline/ClineUserInput.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace torvel::HookPayloadNormalizer {

namespace {

constexpr std::string_view eventKey = "hook_event_name";
constexpr std::string_view sessionKey = "session_id";
constexpr std::string_view transcriptKey = "transcript_path";
constexpr std::string_view toolNameKey = "tool_name";
constexpr std::string_view toolInputKey = "tool_input";
constexpr std::string_view closingTextKey = "last_assistant_message";
constexpr std::string_view promptKey = "prompt";
constexpr std::string_view agentKey = "agent_id";

bool has(const JSON& object, std::string_view key) { return JSONReading::member(object, key) != nullptr; }

std::optional<std::string> nonEmptyMember(const JSON& object, std::string_view key) {
    return nonEmptyString(JSONReading::member(object, key));
}

std::optional<std::string> firstNonEmpty(const JSON& object, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (std::optional<std::string> value = nonEmptyMember(object, key)) return value;
    }
    return std::nullopt;
}

const JSON* objectMember(const JSON& object, std::string_view key) {
    const JSON* value = JSONReading::member(object, key);
    return value && value->is_object() ? value : nullptr;
}

void writeIfAbsent(JSON& payload, std::string_view key, std::optional<std::string> value) {
    if (!value || has(payload, key)) return;
    payload[std::string(key)] = std::move(*value);
}

std::optional<std::string> nestedSessionId(const JSON& payload) {
    for (std::string_view container : {"payload", "data"}) {
        if (const JSON* inner = objectMember(payload, container)) {
            if (std::optional<std::string> id = firstNonEmpty(*inner, {sessionKey, "sessionId"})) return id;
        }
    }
    return std::nullopt;
}

// Levels of objects and arrays, counted as the reader counts them.
std::size_t nestingDepth(const JSON& value) {
    std::size_t deepest = 0;
    std::vector<std::pair<const JSON*, std::size_t>> pending = {{&value, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth);
        for (const JSON& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

// Copilot sends its tool as "toolName" and its arguments in "toolArgs": an object today, JSON text
// in older releases. Text is taken only while the payload that holds it stays within the depth the
// app reads. Its turn end says why it stopped in "stopReason".
void foldCopilotKeys(JSON& payload) {
    if (const JSON* name = JSONReading::member(payload, "toolName"); name && name->is_string()) {
        payload[std::string(toolNameKey)] = *name;
    }
    if (const JSON* arguments = JSONReading::member(payload, "toolArgs"); arguments && arguments->is_object()) {
        JSON input = *arguments;
        payload[std::string(toolInputKey)] = std::move(input);
    } else if (arguments && arguments->is_string()) {
        std::optional<JSON> parsed = JSONReading::parseLenient(arguments->get_ref<const std::string&>());
        if (parsed && parsed->is_object() && nestingDepth(*parsed) < JSONReading::maximumDepth) {
            payload[std::string(toolInputKey)] = std::move(*parsed);
        }
    }
    writeIfAbsent(payload, "stop_reason", nonEmptyMember(payload, "stopReason"));
}

// Cline nests its tool under the hook that fired. Its command-line agent names the call with its
// input as the model gave it (the pre-tool hook's parameters are that input made text); the editor
// extension gives only the pre- and post-tool hooks. Only a call's input is the tool's input.
void foldClineTool(JSON& payload) {
    if (has(payload, toolNameKey)) return;
    for (std::string_view hook : {"tool_call", "preToolUse"}) {
        const JSON* call = objectMember(payload, hook);
        if (!call) continue;
        std::optional<std::string> name = nonEmptyMember(*call, hook == "tool_call" ? "name" : "toolName");
        if (!name) continue;
        const JSON* input = objectMember(*call, hook == "tool_call" ? "input" : "parameters");
        JSON copied = input && !has(payload, toolInputKey) ? *input : JSON();
        payload[std::string(toolNameKey)] = std::move(*name);
        if (!copied.is_null()) payload[std::string(toolInputKey)] = std::move(copied);
        return;
    }
    if (const JSON* result = objectMember(payload, "tool_result")) {
        writeIfAbsent(payload, toolNameKey, nonEmptyMember(*result, "name"));
    }
    if (const JSON* after = objectMember(payload, "postToolUse")) {
        writeIfAbsent(payload, toolNameKey, nonEmptyMember(*after, "toolName"));
    }
}

std::optional<std::string> nestedText(const JSON& payload, std::string_view container, std::string_view key) {
    const JSON* inner = objectMember(payload, container);
    return inner ? nonEmptyMember(*inner, key) : std::nullopt;
}

// A reply is kept as the agent wrote it, blank ones aside.
std::optional<std::string> nestedWords(const JSON& payload, std::string_view container, std::string_view key) {
    const JSON* inner = objectMember(payload, container);
    const JSON* words = inner ? JSONReading::member(*inner, key) : nullptr;
    if (!words || !words->is_string() || Text::isBlank(words->get_ref<const std::string&>())) return std::nullopt;
    return words->get<std::string>();
}

// Cline's hooks name their event "hookName" and their run "taskId". The command-line agent also
// names the session a run belongs to, which outlives its runs, and carries the turn's closing
// text (its reply, or the error that ended it) and its lead agent's id, which is no subagent's.
void foldClineKeys(JSON& payload) {
    writeIfAbsent(payload, eventKey, nonEmptyMember(payload, "hookName"));
    std::optional<std::string> session = nestedText(payload, "sessionContext", "rootSessionId");
    writeIfAbsent(payload, sessionKey, session ? std::move(session) : nonEmptyMember(payload, "taskId"));
    foldClineTool(payload);
    std::optional<std::string> closing = nestedWords(payload, "turn", "outputText");
    writeIfAbsent(payload, closingTextKey, closing ? std::move(closing) : nestedWords(payload, "error", "message"));
    if (std::optional<std::string> prompt = nestedText(payload, "userPromptSubmit", "prompt")) {
        if (std::string typed = ClineUserInput::promptText(*prompt); !typed.empty()) {
            writeIfAbsent(payload, promptKey, std::move(typed));
        }
    }
    if (has(payload, agentKey) && !nonEmptyMember(payload, "parent_agent_id")) payload.erase(std::string(agentKey));
}

} // namespace

std::optional<std::string> nonEmptyString(const JSON* value) {
    if (!value || !value->is_string()) return std::nullopt;
    std::string trimmed = Text::trimmed(value->get_ref<const std::string&>());
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

void foldKeys(JSON& payload, const std::optional<std::string>& sourceTag, const std::optional<std::string>& eventTag) {
    if (!payload.is_object()) return;

    if (!has(payload, eventKey)) {
        std::optional<std::string> name = firstNonEmpty(payload, {"hookEventName", "eventName", "event"});
        writeIfAbsent(payload, eventKey, name ? name : eventTag);
    }
    if (!has(payload, sessionKey)) {
        std::optional<std::string> id = nonEmptyMember(payload, "sessionId");
        if (!id) id = nestedSessionId(payload);
        if (!id) id = nonEmptyMember(payload, "conversationId");
        writeIfAbsent(payload, sessionKey, std::move(id));
    }
    writeIfAbsent(payload, transcriptKey, nonEmptyMember(payload, "transcriptPath"));

    if (sourceTag == "copilot") foldCopilotKeys(payload);
    if (sourceTag == "cline") foldClineKeys(payload);
}

std::optional<std::string> fallbackSessionId(const JSON& payload, const std::optional<std::string>& sourceTag,
                                             std::int32_t sessionPID) {
    if (!payload.is_object() || has(payload, sessionKey) || !sourceTag || Text::isBlank(*sourceTag)) {
        return std::nullopt;
    }
    return *sourceTag + "-ppid-" + std::to_string(sessionPID);
}

bool hasSessionId(const JSON& payload) {
    const std::optional<std::string> id = JSONReading::string(payload, sessionKey);
    return id && !id->empty();
}

std::string eventName(const JSON& payload) { return JSONReading::string(payload, eventKey).value_or(""); }

} // namespace torvel::HookPayloadNormalizer
