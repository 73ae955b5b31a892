#pragma once

#include "TorvelCore/Support/Time.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

using JSON = nlohmann::json;

// JSON reading that never throws. Nesting deeper than `maximumDepth` is refused so
// that hostile input cannot exhaust the stack of later recursive walks.
namespace JSONReading {

inline constexpr std::size_t maximumDepth = 512;

// The parsed value, or nothing for invalid JSON (empty input, bad UTF-8, too deep).
std::optional<JSON> parse(std::string_view bytes);

// `parse` that reads a lone UTF-16 surrogate escape (half an emoji's pair, which a JavaScript
// program writes for a cut emoji) as U+FFFD instead of refusing the whole text. For hook payloads and the app's
// own files; an editor of another program's file wants `parse`, so it never rewrites what it
// could not read exactly.
std::optional<JSON> parseLenient(std::string_view bytes);

// A top-level array read one element at a time with `parseLenient`, for a file of records where
// one damaged record (a number out of range, a byte that is not UTF-8, a broken value) must not
// cost the others: each element's value, or nothing for one that does not parse. Nothing at all
// when the text does not begin as an array.
std::optional<std::vector<std::optional<JSON>>> parseArrayElements(std::string_view bytes);

// Typed member lookups on an object; a missing key or a value of another type gives nothing.
const JSON* member(const JSON& object, std::string_view key);
std::optional<std::string> string(const JSON& object, std::string_view key);
std::optional<bool> boolean(const JSON& object, std::string_view key);
std::optional<std::int64_t> integer(const JSON& object, std::string_view key);  // whole numbers only
std::optional<double> number(const JSON& object, std::string_view key);         // any number, not booleans
std::optional<TimePoint> date(const JSON& object, std::string_view key);         // ISO 8601 text

// The same readings of a value already found (null for a missing one).
std::optional<std::string> string(const JSON* value);
std::optional<bool> boolean(const JSON* value);
std::optional<std::int64_t> integer(const JSON* value);

} // namespace JSONReading

} // namespace torvel
