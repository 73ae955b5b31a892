#include "TorvelCore/Session/HookEvent.h"

#include "TorvelCore/Text/Text.h"

#include <utility>

namespace torvel {

std::optional<std::string> HookEvent::firstString(const JSON& object, Keys keys) {
    for (std::string_view key : keys) {
        const JSON* value = JSONReading::member(object, key);
        if (!value || !value->is_string()) continue;
        std::string text = Text::trimmed(value->get_ref<const std::string&>());
        if (!text.empty()) return text;
    }
    return std::nullopt;
}

std::optional<std::string> HookEvent::firstStringInNestedDictionary(const JSON& object, Keys containerKeys,
                                                                    Keys keys) {
    for (std::string_view containerKey : containerKeys) {
        const JSON* container = JSONReading::member(object, containerKey);
        if (!container || !container->is_object()) continue;
        if (auto text = firstString(*container, keys)) return text;
    }
    return std::nullopt;
}

const JSON* HookEvent::firstDictionary(const JSON& object, Keys keys) {
    for (std::string_view key : keys) {
        const JSON* value = JSONReading::member(object, key);
        if (value && value->is_object()) return value;
    }
    return nullptr;
}

const JSON* HookEvent::firstDictionaryInNestedDictionary(const JSON& object, Keys containerKeys, Keys keys) {
    for (std::string_view containerKey : containerKeys) {
        const JSON* container = JSONReading::member(object, containerKey);
        if (!container || !container->is_object()) continue;
        if (const JSON* found = firstDictionary(*container, keys)) return found;
    }
    return nullptr;
}

std::optional<HookEvent> HookEvent::make(std::string_view bytes) {
    std::optional<JSON> parsed = JSONReading::parseLenient(bytes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const JSON& object = *parsed;

    std::optional<std::string> name =
        firstString(object, {"hook_event_name", "hookEventName", "event_name", "eventName"});
    if (!name) return std::nullopt;

    HookEvent event;
    event.eventName = std::move(*name);

    event.sessionId = firstString(object, {"session_id", "sessionId"});
    if (event.sessionId) {
        // Relayed events carry the remote host so that ids from two machines never collide.
        const std::optional<std::string> hostId = JSONReading::string(object, "_remote_host_id");
        if (hostId && !Text::isBlank(*hostId)) event.sessionId = "remote:" + *hostId + ":" + *event.sessionId;
    }

    event.toolName = firstString(object, {"tool_name", "toolName", "tool", "name"});
    if (!event.toolName)
        event.toolName = firstStringInNestedDictionary(object, {"tool", "payload", "data"}, {"name", "tool_name", "toolName"});
    if (!event.toolName) event.toolName = firstStringInNestedDictionary(object, {"toolCall"}, {"name"});

    event.toolUseId = firstString(object, {"tool_use_id", "toolUseId", "toolCallId"});
    if (!event.toolUseId)
        event.toolUseId = firstStringInNestedDictionary(object, {"tool", "tool_use", "toolUse", "payload", "data"},
                                                        {"id", "tool_use_id", "toolUseId"});

    const JSON* input = firstDictionary(object, {"tool_input", "toolInput", "input", "arguments", "args", "params"});
    if (!input)
        input = firstDictionaryInNestedDictionary(object, {"tool", "payload", "data"},
                                                  {"input", "tool_input", "toolInput", "arguments", "args", "params"});
    if (!input) input = firstDictionaryInNestedDictionary(object, {"toolCall"}, {"args"});
    if (input) event.toolInput = *input;

    event.agentId = JSONReading::string(object, "agent_id");

    event.rawJSON = std::move(*parsed);
    return event;
}

} // namespace torvel
