#include "TorvelBridge/HookPayloadNormalizer.h"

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

// Cline nests its tool under the hook that fired; only a pre-tool hook's parameters are the input.
void foldClineKeys(JSON& payload) {
    writeIfAbsent(payload, eventKey, nonEmptyMember(payload, "hookName"));
    writeIfAbsent(payload, sessionKey, nonEmptyMember(payload, "taskId"));
    if (has(payload, toolNameKey)) return;
    if (const JSON* before = objectMember(payload, "preToolUse")) {
        if (std::optional<std::string> name = nonEmptyMember(*before, "toolName")) {
            const JSON* parameters = objectMember(*before, "parameters");
            JSON input = parameters && !has(payload, toolInputKey) ? *parameters : JSON();
            payload[std::string(toolNameKey)] = std::move(*name);
            if (!input.is_null()) payload[std::string(toolInputKey)] = std::move(input);
            return;
        }
    }
    if (const JSON* after = objectMember(payload, "postToolUse")) {
        writeIfAbsent(payload, toolNameKey, nonEmptyMember(*after, "toolName"));
    }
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
