/*
 * Rewrites a raw hook payload so that an event from a helper session or agent plugin reaches the
 * card it belongs to. A byte scan rules out most payloads, then three cases are tried in order: a
 * Cursor merge, a plugin event addressed by process id, and a Codex helper thread folded into its
 * parent. The first case that applies ends the search. When nothing applies, or a lookup finds no
 * card, the original bytes are returned untouched. Apart from the store lookups, the code keeps no
 * state.
 */
#include "Torvel/HookServer/HookServer.h"

#include "TorvelCore/Cursor/CursorSubsessionRouter.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <cmath>

namespace torvel {

namespace {

// Quick tests on the raw bytes, so that most requests are never parsed here.
constexpr std::string_view pluginMarkerBytes = "_via_plugin";
constexpr std::string_view sourceMarkerBytes = "\"_source\"";
constexpr std::string_view codexMarkerBytes = "\"codex\"";
constexpr std::string_view cursorTranscriptMarkerBytes = "agent-transcripts";
constexpr std::string_view cursorSourceMarkerBytes = "cursor";

// A hit only buys a full parse, so a false match costs time but changes nothing. The Cursor test
// needs both of its words, and the Codex test needs the source key as well as the quoted value.
bool isCandidate(std::string_view bytes) {
    if (Text::contains(bytes, pluginMarkerBytes)) return true;
    if (Text::contains(bytes, sourceMarkerBytes) && HookServer::payloadCarriesCodexSourceValue(bytes)) return true;
    return Text::contains(bytes, cursorTranscriptMarkerBytes) && Text::contains(bytes, cursorSourceMarkerBytes);
}

std::optional<std::string> normalizedSource(const JSON& object) {
    return SessionSnapshot::normalizedSupportedSource(JSONReading::string(object, "_source"));
}

// A missing or non-boolean flag compares unequal to true, so it counts as not a plugin event.
bool isPluginEvent(const JSON& object) { return JSONReading::boolean(object, "_via_plugin") == true; }

// A rewrite never fails the request: what cannot be written goes on as it arrived.
std::string serialised(const JSON& object, const std::string& asArrived) {
    return JSONWriting::write(object).value_or(asArrived);
}

} // namespace

std::string HookServer::routeSubsessionPayload(const std::string& data) {
    if (!isCandidate(data)) return data;
    const std::optional<JSON> parsed = JSONReading::parseLenient(data);
    if (!parsed || !parsed->is_object()) return data;
    const JSON& object = *parsed;

    // Decided before the plugin and Codex cases, so a Cursor merge wins even when the payload also
    // carries the plugin flag.
    const CursorSubsessionRouteDecision decision =
        CursorSubsessionRouter::decide(object, CursorSubsessionRouter::mergeMode);
    if (const auto* merge = decision.merged()) {
        JSON merged = object;
        CursorSubsessionRouter::applyMerge(merged, merge->parentSessionId, merge->childSessionId);
        return serialised(merged, data);
    }

    const std::optional<std::string> source = normalizedSource(object);
    // A Codex plugin event skips this branch and is also refused by codexNativeSubsessionParentId,
    // so it leaves unchanged.
    if (isPluginEvent(object) && source != "codex") {
        // An agent plugin reports for the agent process it runs in: address the event to that
        // process's card.
        const std::optional<std::int64_t> ppid = pluginPpid(object);
        // The source must have been sent, though it need not be a supported one: an unknown name
        // reaches the lookup as no source. The final false lets inactive cards match as well.
        if (!JSONReading::string(object, "_source") || !ppid) return data;
        const std::optional<std::string> card = appState.findSessionId(source, *ppid, std::nullopt, false);
        if (!card) return data;
        JSON addressed = object;
        // Has to run while session_id still holds the sent id, because the next line overwrites
        // it.
        StatusReplies::keepSentSessionId(addressed);
        addressed["session_id"] = *card;
        return serialised(addressed, data);
    }

    const std::optional<std::string> childId = rawSessionId(object);
    if (!childId) return data;
    const std::optional<std::string> parentId = codexNativeSubsessionParentId(object);
    if (!parentId) return data;
    const std::optional<CodexSubagentMetadata> metadata = codexSubagentMetadata(object);
    return serialised(codexMergedSubagentPayload(object, *parentId, *childId,
                                                 metadata ? metadata->agentType : std::nullopt),
                      data);
}

// Gives the card that holds the parent thread, and none unless the event is a non-plugin Codex one
// with a session id and a rollout that describes a helper. A helper whose parent has no card
// therefore stays under its own session id.
std::optional<std::string> HookServer::codexNativeSubsessionParentId(const JSON& object) {
    if (isPluginEvent(object)) return std::nullopt;
    if (normalizedSource(object) != "codex") return std::nullopt;
    if (!rawSessionId(object)) return std::nullopt;
    const std::optional<CodexSubagentMetadata> metadata = codexSubagentMetadata(object);
    if (!metadata) return std::nullopt;
    return appState.findSessionIdForProvider(metadata->parentThreadId);
}

// Values in the payload win over derived ones. For child c1 and parent p1 with no agent fields,
// the result has session_id p1, agent_id c1 and the rollout's agent type, or "default" when that
// is missing or blank.
JSON HookServer::codexMergedSubagentPayload(const JSON& raw, const std::string& parentSessionId,
                                            const std::string& childSessionId,
                                            const std::optional<std::string>& agentType) {
    JSON merged = raw;
    if (!merged.is_object()) return merged;
    StatusReplies::keepSentSessionId(merged);
    merged["session_id"] = parentSessionId;
    merged["agent_id"] = nonEmptyString(JSONReading::member(raw, "agent_id")).value_or(childSessionId);
    std::optional<std::string> type = nonEmptyString(JSONReading::member(raw, "agent_type"));
    if (!type && agentType && !Text::isBlank(*agentType)) type = agentType;
    merged["agent_type"] = type.value_or("default");
    return merged;
}

bool HookServer::payloadCarriesCodexSourceValue(std::string_view bytes) {
    // Only a quoted value counts: a colon before the word, white space aside. Inside a longer
    // text the word's quotes are escaped, so it never matches there.
    for (std::size_t found = bytes.find(codexMarkerBytes); found != std::string_view::npos;
         found = bytes.find(codexMarkerBytes, found + 1)) {
        // Walks back over white space to the character before the word. In "_source" : "codex" it
        // stops at the colon and matches; in a list such as ["codex"] it stops at the bracket and
        // the search goes on.
        std::size_t before = found;
        while (before > 0) {
            const char c = bytes[before - 1];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            --before;
        }
        if (before > 0 && bytes[before - 1] == ':') return true;
    }
    return false;
}

// Returns a copy, because the helper pointer refers into the local rollout metadata.
std::optional<CodexSubagentMetadata> HookServer::codexSubagentMetadata(const JSON& object) {
    const std::optional<std::string> transcriptPath = nonEmptyString(JSONReading::member(object, "transcript_path"));
    if (!transcriptPath) return std::nullopt;
    const std::optional<CodexRolloutMeta> meta = appState.codexRolloutMeta(*transcriptPath);
    if (!meta) return std::nullopt;
    const CodexSubagentMetadata* helper = meta->kind.helperMetadata();
    if (!helper) return std::nullopt;
    return *helper;
}

std::optional<std::int64_t> HookServer::pluginPpid(const JSON& object) {
    const JSON* value = JSONReading::member(object, "_ppid");
    if (!value) return std::nullopt;
    // Tested before the signed case, since the JSON library also reports unsigned numbers as
    // integers. Without the range check, a value above INT64_MAX would turn negative in the cast.
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    if (value->is_number_float()) {
        // A fractional id is read as its whole part; one beyond any process id range is none.
        const double whole = std::trunc(value->get<double>());
        // The bounds lie just inside the 64-bit range, which keeps the cast defined; 1234.9
        // becomes 1234, while infinity gives none.
        if (!std::isfinite(whole) || whole < -9.2e18 || whole > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(whole);
    }
    return std::nullopt;
}

// A blank or non-string session_id does not end the search; the camel-case spelling is tried next.
std::optional<std::string> HookServer::rawSessionId(const JSON& object) {
    if (auto sessionId = nonEmptyString(JSONReading::member(object, "session_id"))) return sessionId;
    return nonEmptyString(JSONReading::member(object, "sessionId"));
}

// Blank only decides between text and none: a kept text is returned with its surrounding spaces.
std::optional<std::string> HookServer::nonEmptyString(const JSON* value) {
    if (!value || !value->is_string()) return std::nullopt;
    const std::string& text = value->get_ref<const std::string&>();
    if (Text::isBlank(text)) return std::nullopt;
    return text;
}

} // namespace torvel
