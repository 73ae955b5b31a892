#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How Claude Code's own files and process environments are read: a value that is not exactly
// what is expected counts as absent, never as an error.
namespace torvel::ClaudeChildLink {

// The text unchanged when it is non-empty, has no white space or line break at either end and
// holds no control character; otherwise none.
std::optional<std::string> token(std::optional<std::string_view> text);
// The same for a JSON value: only a string can be a token.
std::optional<std::string> token(const JSON* value);

// A process id written as a JSON number (never a Boolean or text): whole, above `floor` and
// within the signed 32-bit range.
std::optional<std::int32_t> processID(const JSON* value, std::int32_t floor);

// Milliseconds since 1970 written as a JSON number, finite and above 0, as an instant (the
// fraction of a second kept).
std::optional<TimePoint> millisecondsSince1970(const JSON* value);

} // namespace torvel::ClaudeChildLink
