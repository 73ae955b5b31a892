#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace torvel {

// Copying what a hook payload says about its session into the session's card, and the forgiving
// text readers that the reducer and the subagent handling share. Every step changes only the card
// it is given; the map forms find it first: an unknown session id changes nothing and creates nothing.

using HookTextKeys = std::span<const std::string_view>;

// The full step for an event the session's own agent sent: the newest value wins for most facts.
void extractMetadata(SessionSnapshot& session, const HookEvent& event);
void extractMetadata(std::map<std::string, SessionSnapshot>& into, const std::string& sessionId,
                     const HookEvent& event);

// The step for a subagent's event: it only completes what the parent card lacks and never moves the
// parent's terminal coordinates.
void fillMissingParentMetadataFromSubagentEvent(SessionSnapshot& session, const HookEvent& event);
void fillMissingParentMetadataFromSubagentEvent(std::map<std::string, SessionSnapshot>& into,
                                                const std::string& sessionId, const HookEvent& event);

// Terminal coordinates from the bridge's environment map, filling only absent ones.
void applyEnvMetadata(std::map<std::string, SessionSnapshot>& into, const std::string& sessionId,
                      const std::map<std::string, std::string>& env);

// The payload's captured environment ("_captured_env", else "_env"), filtered; nothing when empty.
std::optional<std::map<std::string, std::string>> capturedEnvironmentPayload(const HookEvent& event);

// Claude Code's entry point, from the captured environment of a Claude session's event.
void applyEntrypoint(SessionSnapshot& session, const HookEvent& event);

// A text that is not blank, or the joined text blocks of a content-block list; returned untrimmed.
std::optional<std::string> stringFromHookJSONValue(const JSON* value);

// The first of `keys`, in order, whose value reads as text.
std::optional<std::string> firstStringFromDict(const JSON& dict, HookTextKeys keys);

// As `firstStringFromDict` on the payload; with `includeNested`, then inside its "payload" object and
// then its "data" object.
std::optional<std::string> firstStringFromEvent(const HookEvent& event, HookTextKeys keys, bool includeNested);

// The first element of "workspace_roots" when that is a list of texts and the element is not empty.
std::optional<std::string> firstWorkspaceRoot(const JSON& payload);
std::optional<std::string> firstWorkspaceRoot(const HookEvent& event);

// "_ppid" when it is a whole number that can name a process (1 to the largest 32-bit pid).
std::optional<std::int32_t> hookProcessId(const JSON& payload);
std::optional<std::int32_t> hookProcessId(const HookEvent& event);

// A JSON object whose values are all text, as a map; nothing for anything else.
std::optional<std::map<std::string, std::string>> stringMapFromJSON(const JSON* value);

} // namespace torvel
