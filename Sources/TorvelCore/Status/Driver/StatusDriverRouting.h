#pragma once

#include "TorvelCore/Gemini/GeminiToolPolicy.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/Driver/HookRouteKind.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace torvel {

// Pure rules on how a hook event was routed to its card.
namespace StatusDriverRouting {

// Set by the store's child folding when it re-addresses a child agent's event to its parent's card.
inline constexpr std::string_view foldedChildKey = "_folded_child";
// The child's own session id on a folded event.
inline constexpr std::string_view foldedChildSessionKey = "_folded_child_session";

// True exactly when the payload's "_folded_child" is the flag true.
bool isFoldedChild(const HookEvent& event);

// Who asks on a folded child event: its child session, else its agent id, else the empty text.
// Nothing for an event that was not folded.
std::optional<std::string> foldedAsker(const HookEvent& event);

// ==== Routing, re-addressing, Codex tests and auto-approve ====

// The child's payload as it first arrived, on a folded event.
inline constexpr std::string_view foldedChildOriginalKey = "_folded_child_original";
// Sent by the agent's side for an ask of a sub-session that has no card of its own.
inline constexpr std::string_view hiddenSubsessionAskKey = "_hidden_subsession_ask";
// Card ids of Codex desktop-app threads begin with this.
inline constexpr std::string_view codexAppSessionPrefix = "codexapp:";

// Whether a payload under this canonical event name asks for a permission, asks a question, or
// is a plain event. The name is compared exactly. A Gemini CLI call whose tool ("tool_name") its
// policy runs without asking (`geminiTools`, the policy of the Gemini that sent it) is a plain event.
HookRouteKind routeKind(std::string_view normalizedEventName, const JSON& raw,
                        const GeminiToolPolicy& geminiTools = GeminiToolPolicy::builtIn());
// The same for a parsed event, whose name is canonicalised first.
HookRouteKind routeKind(const HookEvent& event, const GeminiToolPolicy& geminiTools = GeminiToolPolicy::builtIn());

// "_source" is text naming no supported or registered agent.
bool dropsUnsupportedSource(const HookEvent& event);

// A folded event's original child payload, parsed again; none when it has none.
std::optional<HookEvent> unfoldedChildEvent(const HookEvent& event);

// The event addressed to another card; none for a remote host's event, whose ids are the host's.
std::optional<HookEvent> readdressed(const HookEvent& event, const std::string& to);

// The payload's normalised source is "codex".
bool isCodexEvent(const HookEvent& event);

bool isHiddenSubsessionAsk(const HookEvent& event);

// A Codex hook fired with no transcript and no real folder, which stands for no session.
// `cwd` is the payload's folder text, null when it sends none.
bool isCodexPlaceholderHook(const std::optional<std::string>& source, const std::string* cwd, bool hasTranscriptPath);

// The folder contains one of the comma-separated patterns as a literal, case-sensitive
// substring; patterns are trimmed of spaces and tabs and empty ones skipped.
bool cwdMatchesAnyPattern(std::string_view cwd, std::string_view patternsCSV);
// The same test under the auto-approve setting's name.
bool exemptFromAutoApprove(std::string_view cwd, std::string_view csv);

// The tool is in the set and the agent does not run its own gate when no decision comes.
bool autoApproves(const HookEvent& event, const std::set<std::string>& autoApproveTools);

} // namespace StatusDriverRouting

} // namespace torvel
