#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text rules shared by the validated status records (limit stalls, server waits).
namespace torvel::StatusRecordText {

// An agent's error kind as the records compare it: trimmed of white space and line breaks,
// every "_" a space, lower case ("RATE_LIMIT" reads "rate limit").
std::string normalizedErrorToken(std::string_view token);

// The text trimmed of white space and line breaks; nothing when none is given or nothing is left.
std::optional<std::string> trimmedNonEmpty(std::optional<std::string_view> text);

} // namespace torvel::StatusRecordText
