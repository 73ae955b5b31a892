/*
 * Turns the raw bytes of a hook payload into an event whose common facts are already picked out,
 * so readers need not know which agent sent it. Parsing runs in one pass: the lookup helpers try
 * lists of alternative keys on the top-level object first and then inside known containers, and
 * the payload itself is moved into the event last. Until that move, the helpers and the key index
 * work on the local parsed object, so whatever is kept from it has to be copied out before then.
 */
#include "TorvelCore/Session/HookEvent.h"

#include "TorvelCore/Session/EventNormalizer.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Text/Text.h"

#include <utility>

namespace torvel {

// A key whose value has the wrong type or is blank doesn't end the search. With {"tool_name": "
// ", "toolName": " Bash "} the first key trims to nothing and the second gives "Bash".
std::optional<std::string> HookEvent::firstString(const JSON& object, Keys keys, const JSONMemberIndex& index) {
    for (std::string_view key : keys) {
        const JSON* value = index.member(object, key);
        if (!value || !value->is_string()) continue;
        std::string text = Text::trimmed(value->get_ref<const std::string&>());
        if (!text.empty()) return text;
    }
    return std::nullopt;
}

std::optional<std::string> HookEvent::firstStringInNestedDictionary(const JSON& object, Keys containerKeys,
                                                                    Keys keys, const JSONMemberIndex& index) {
    for (std::string_view containerKey : containerKeys) {
        const JSON* container = index.member(object, containerKey);
        if (!container || !container->is_object()) continue;
        // The index describes the outer object's keys, so it isn't passed on; the container is
        // searched with the default one.
        if (auto text = firstString(*container, keys)) return text;
    }
    return std::nullopt;
}

// The result points into `object` and is valid only as long as that object is neither changed nor
// destroyed.
const JSON* HookEvent::firstDictionary(const JSON& object, Keys keys, const JSONMemberIndex& index) {
    for (std::string_view key : keys) {
        const JSON* value = index.member(object, key);
        if (value && value->is_object()) return value;
    }
    return nullptr;
}

const JSON* HookEvent::firstDictionaryInNestedDictionary(const JSON& object, Keys containerKeys, Keys keys,
                                                         const JSONMemberIndex& index) {
    for (std::string_view containerKey : containerKeys) {
        const JSON* container = index.member(object, containerKey);
        if (!container || !container->is_object()) continue;
        if (const JSON* found = firstDictionary(*container, keys)) return found;
    }
    return nullptr;
}

// The index is built from this copy's own `rawJSON`, which is ready by then because it is declared
// before `payloadKeys`. Keep that order in the class.
HookEvent::HookEvent(const HookEvent& other)
    : eventName(other.eventName), sessionId(other.sessionId), toolName(other.toolName), toolUseId(other.toolUseId),
      agentId(other.agentId), toolInput(other.toolInput), rawJSON(other.rawJSON), canonicalName(other.canonicalName),
      source(other.source), supported(other.supported), payloadKeys(rawJSON) {}

HookEvent& HookEvent::operator=(const HookEvent& other) {
    // The temporary selects the move assignment, so this doesn't call itself, and a copy that
    // throws leaves the target as it was.
    if (this != &other) *this = HookEvent(other);
    return *this;
}

std::optional<HookEvent> HookEvent::make(std::string_view bytes) {
    std::optional<JSON> parsed = JSONReading::parseLenient(bytes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const JSON& object = *parsed;
    const JSONMemberIndex index(object);

    std::optional<std::string> name =
        firstString(object, {"hook_event_name", "hookEventName", "event_name", "eventName"}, index);
    if (!name) return std::nullopt;

    HookEvent event;
    event.eventName = std::move(*name);
    event.canonicalName = EventNormalizer::normalize(event.eventName);

    event.sessionId = firstString(object, {"session_id", "sessionId"}, index);
    if (event.sessionId) {
        // Relayed events carry the remote host so that ids from two machines never collide.
        const JSON* hostId = index.member(object, "_remote_host_id");
        // Blankness is only tested: the host goes into the id untrimmed, while the session id was
        // trimmed. Host "box" and id "42" give "remote:box:42".
        if (hostId && hostId->is_string() && !Text::isBlank(hostId->get_ref<const std::string&>())) {
            event.sessionId = "remote:" + hostId->get_ref<const std::string&>() + ":" + *event.sessionId;
        }
    }

    // "tool" may hold a name or an object. Text is taken here; an object is skipped and searched
    // as a container by the next step.
    event.toolName = firstString(object, {"tool_name", "toolName", "tool", "name"}, index);
    if (!event.toolName)
        event.toolName =
            firstStringInNestedDictionary(object, {"tool", "payload", "data"}, {"name", "tool_name", "toolName"}, index);
    if (!event.toolName) event.toolName = firstStringInNestedDictionary(object, {"toolCall"}, {"name"}, index);

    event.toolUseId = firstString(object, {"tool_use_id", "toolUseId", "toolCallId"}, index);
    if (!event.toolUseId)
        event.toolUseId = firstStringInNestedDictionary(object, {"tool", "tool_use", "toolUse", "payload", "data"},
                                                        {"id", "tool_use_id", "toolUseId"}, index);

    const JSON* input =
        firstDictionary(object, {"tool_input", "toolInput", "input", "arguments", "args", "params"}, index);
    if (!input)
        input = firstDictionaryInNestedDictionary(object, {"tool", "payload", "data"},
                                                  {"input", "tool_input", "toolInput", "arguments", "args", "params"},
                                                  index);
    if (!input) input = firstDictionaryInNestedDictionary(object, {"toolCall"}, {"args"}, index);
    // `input` points into `parsed`, so it is copied before the payload is moved away.
    if (input) event.toolInput = *input;

    if (const JSON* agentId = index.member(object, "agent_id"); agentId && agentId->is_string()) {
        event.agentId = agentId->get<std::string>();
    }

    // This must precede the main-agent check below, which reads `supported`.
    if (const JSON* source = index.member(object, "_source"); source && source->is_string()) {
        event.source = source->get<std::string>();
        event.supported = SessionSnapshot::normalizedSupportedSource(*event.source);
    }
    // Kimi names its main agent "main" in the events of the main agent's own turns.
    if (event.agentId == kimiMainAgentId && event.supported == "kimi") event.agentId.reset();

    event.rawJSON = std::move(*parsed);
    // The moved payload keeps its members where the index found them.
    event.payloadKeys = index;
    return event;
}

const std::optional<std::string>& HookEvent::unnamedAgentSource() {
    // Allocated once and never freed, so the returned reference stays valid even during program
    // exit.
    static const auto* claude = new std::optional<std::string>("claude");
    return *claude;
}

bool HookEvent::continuesSession() const {
    if (canonicalName != "SessionStart") return false;
    // This is the payload's "source" member, not the "_source" that names the agent.
    const std::string* started = text("source");
    return started && *started == "compact";
}

} // namespace torvel
