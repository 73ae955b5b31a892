#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include "TorvelCore/Session/PermissionNotice.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <algorithm>
#include <string_view>

namespace torvel::StatusDriverRouting {

namespace {

std::optional<std::string> normalizedSource(const JSON& raw) {
    std::optional<std::string> source = JSONReading::string(raw, "_source");
    if (!source) return std::nullopt;
    return SessionSnapshot::normalizedSupportedSource(*source);
}

// `Text::lowercased(source) == "codex"`. Asked of every hook's source, which is ASCII: that is
// compared in place (no other byte than these letters' two cases folds onto them).
bool namesCodex(std::string_view source) {
    const bool ascii = std::all_of(source.begin(), source.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii) return Text::lowercased(source) == "codex";
    constexpr std::string_view codex = "codex";
    return source.size() == codex.size() &&
           std::equal(source.begin(), source.end(), codex.begin(), [](char sent, char lower) { return (sent | 0x20) == lower; });
}

// A payload that nlohmann refuses to write gives nothing rather than a partial event.
std::optional<HookEvent> reparsed(const JSON& payload) {
    const std::optional<std::string> bytes = JSONWriting::write(payload);
    if (!bytes) return std::nullopt;
    return HookEvent::make(*bytes);
}

} // namespace

HookRouteKind routeKind(std::string_view normalizedEventName, const JSON& raw, const GeminiToolPolicy& geminiTools) {
    std::optional<std::string> source = normalizedSource(raw);
    const bool geminiFamily = source && SessionSnapshot::geminiFamilySources().contains(*source);
    // An agent that asks the user itself and only tells of it: nothing here holds its ask.
    if (source && PermissionNotice::announcesAsk(*source, normalizedEventName, raw)) return HookRouteKind::event;
    if (normalizedEventName == "PermissionRequest") return HookRouteKind::permission;
    if (geminiFamily && normalizedEventName == "PreToolUse") {
        // Gemini's pre-tool hook runs before its own policy: a call that policy lets through in
        // every mode is one Gemini never asks about, so nothing here holds it either.
        const std::optional<std::string> tool = source == "gemini" ? JSONReading::string(raw, "tool_name") : std::nullopt;
        const bool runs = tool && geminiTools.runsWithoutAsking(*tool, JSONReading::member(raw, "tool_input"));
        return runs ? HookRouteKind::event : HookRouteKind::permission;
    }
    if (normalizedEventName == "Notification" && JSONReading::string(raw, "question")) return HookRouteKind::question;
    return HookRouteKind::event;
}

HookRouteKind routeKind(const HookEvent& event, const GeminiToolPolicy& geminiTools) {
    return routeKind(event.normalizedName(), event.rawJSON, geminiTools);
}

bool dropsUnsupportedSource(const HookEvent& event) { return event.sentSource() && !event.supportedSource(); }

std::optional<HookEvent> unfoldedChildEvent(const HookEvent& event) {
    if (!isFoldedChild(event)) return std::nullopt;
    const JSON* original = event.member(foldedChildOriginalKey);
    if (!original || !original->is_object()) return std::nullopt;
    return reparsed(*original);
}

std::optional<HookEvent> readdressed(const HookEvent& event, const std::string& to) {
    if (event.rawJSON.is_object() && event.rawJSON.contains("_remote_host_id")) return std::nullopt;
    JSON payload = event.rawJSON;
    StatusReplies::keepSentSessionId(payload);
    payload["session_id"] = to;
    payload.erase("sessionId");
    return reparsed(payload);
}

bool isCodexEvent(const HookEvent& event) { return event.supportedSource() == "codex"; }

bool isHiddenSubsessionAsk(const HookEvent& event) {
    return JSONReading::boolean(event.member(hiddenSubsessionAskKey)) == true;
}

bool isCodexPlaceholderHook(const std::optional<std::string>& source, const std::string* cwd, bool hasTranscriptPath) {
    if (!source || hasTranscriptPath || !namesCodex(*source)) return false;
    return !cwd || Text::trimmed(*cwd) == "/";
}

bool cwdMatchesAnyPattern(std::string_view cwd, std::string_view patternsCSV) {
    if (patternsCSV.empty()) return false;
    for (const std::string& piece : Text::split(patternsCSV, ',', false)) {
        std::string pattern = Text::trimmedSpacesAndTabs(piece);
        if (!pattern.empty() && cwd.find(pattern) != std::string_view::npos) return true;
    }
    return false;
}

bool exemptFromAutoApprove(std::string_view cwd, std::string_view csv) {
    return cwdMatchesAnyPattern(cwd, csv);
}

bool autoApproves(const HookEvent& event, const std::set<std::string>& autoApproveTools) {
    if (!event.toolName || StatusReplies::gateRunsOnNoDecision(event)) return false;
    return autoApproveTools.contains(*event.toolName);
}

} // namespace torvel::StatusDriverRouting
