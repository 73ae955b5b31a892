#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Agents name the same hook facts differently; the app reads one set of keys ("hook_event_name",
// "session_id", "transcript_path", "tool_name", "tool_input"). These functions fold a payload,
// a JSON object as the agent sent it, into that form.
namespace torvel::HookPayloadNormalizer {

// The trimmed text when `value` is a string that is not blank after trimming; anything else,
// including a missing value, gives none.
std::optional<std::string> nonEmptyString(const JSON* value);

// Writes each common key from the agent's own spelling, only where the common key is absent
// (a key counts as present with any value, null included). Copilot's tool fields overwrite.
// A payload that is not an object is left alone.
void foldKeys(JSON& payload, const std::optional<std::string>& sourceTag, const std::optional<std::string>& eventTag);

// The made-up session id "<source tag>-ppid-<pid>" for a payload with no "session_id" key, when
// the command line named a non-blank source; none otherwise. `sessionPID` is the agent process the
// id stands for.
std::optional<std::string> fallbackSessionId(const JSON& payload, const std::optional<std::string>& sourceTag,
                                             std::int32_t sessionPID);

// "session_id" is a non-empty string (not trimmed: a folded id is trimmed already).
bool hasSessionId(const JSON& payload);

// "hook_event_name" when it is a string, else the empty text.
std::string eventName(const JSON& payload);

} // namespace torvel::HookPayloadNormalizer
