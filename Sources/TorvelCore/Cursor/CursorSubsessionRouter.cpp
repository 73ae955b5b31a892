/*
 * Sorts raw Cursor hook payloads into those of ordinary sessions and those of sub-sessions, and
 * rewrites the latter for their parent. `decide` only reads: it checks the source, takes the
 * session id and transcript path, and lets the folding rules name a parent before the mode counts.
 * `applyMerge` then changes the payload with the two ids that a merge decision carries.
 */
#include "TorvelCore/Cursor/CursorSubsessionRouter.h"

#include "TorvelCore/Cursor/CursorSessionFolding.h"
#include "TorvelCore/Session/EventNormalizer.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Text/Text.h"

#include <optional>

namespace torvel::CursorSubsessionRouter {

namespace {

// A text value trimmed of white space and line breaks; blank or non-text counts as absent.
std::optional<std::string> nonEmptyString(const JSON& raw, std::string_view key) {
    const auto text = JSONReading::string(raw, key);
    if (!text) return std::nullopt;
    std::string value = Text::trimmed(*text);
    if (value.empty()) return std::nullopt;
    return value;
}

// The order of `keys` is the order of preference; a blank value under one key does not hide a
// usable one under the next.
std::optional<std::string> firstNonEmptyString(const JSON& raw, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (auto value = nonEmptyString(raw, key)) return value;
    }
    return std::nullopt;
}

} // namespace

CursorSubsessionRouteDecision decide(const JSON& raw, std::string_view mode) {
    std::optional<std::string> sourceWord = JSONReading::string(raw, "_source");
    if (!sourceWord) sourceWord = JSONReading::string(raw, "source");
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(sourceWord);
    // An absent source is unequal to both words, so a payload whose source is unknown is left
    // alone too.
    if (source != "cursor" && source != "cursor-cli") return CursorSubsessionRouteDecision::leave();

    const std::optional<std::string> sessionId = firstNonEmptyString(raw, {"session_id", "sessionId"});
    if (!sessionId) return CursorSubsessionRouteDecision::leave();
    const std::optional<std::string> transcriptPath = firstNonEmptyString(raw, {"transcript_path", "transcriptPath"});
    std::optional<std::string> parent = CursorSessionFolding::foldTarget(
        *sessionId, transcriptPath ? std::optional<std::string_view>(*transcriptPath) : std::nullopt);
    // A missing transcript path ends here as well, whatever the mode: without a parent there is
    // nothing to hide or merge.
    if (!parent) return CursorSubsessionRouteDecision::leave();

    if (mode == hideMode) return CursorSubsessionRouteDecision::hide();
    if (mode == mergeMode) return CursorSubsessionRouteDecision::merge(std::move(*parent), *sessionId);
    return CursorSubsessionRouteDecision::leave();
}

void applyMerge(JSON& to, const std::string& parentSessionId, const std::string& childSessionId) {
    if (!to.is_object()) return;
    // The sent id must be kept before it is replaced, so the agent's own gate is still recognised.
    StatusReplies::keepSentSessionId(to);
    to["session_id"] = parentSessionId;
    // An agent id already sent wins over the child's session id, and is written back trimmed.
    to["agent_id"] = nonEmptyString(to, "agent_id").value_or(childSessionId);
    if (!nonEmptyString(to, "agent_type")) to["agent_type"] = "cursor-subagent";
    to["_cursor_subagent"] = true;
    to["_cursor_subagent_session_id"] = childSessionId;
    // The normalised event name goes under a key of its own and the sent one stays as it was; with
    // no name under the four spellings the key is not added.
    if (const auto eventName = firstNonEmptyString(to, {"hook_event_name", "hookEventName", "event_name", "eventName"})) {
        to["_cursor_subagent_event"] = EventNormalizer::normalize(*eventName);
    }
}

} // namespace torvel::CursorSubsessionRouter
