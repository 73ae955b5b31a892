#pragma once

#include <optional>
#include <string>
#include <string_view>

// Agent families: cards without a workspace are grouped per family, tool variants inside theirs.
namespace torvel::PanelFamily {

// "claude" for the Claude Code, Claude Chat and Cowork sources; a tool variant's family source;
// else the source itself.
std::string canonicalSource(std::string_view source);

// "family:" and the Base64 text of the source, used as given (not canonicalised).
std::string bucket(std::string_view source);

// "No workspace · " and the family bucket of the source.
std::string header(std::string_view source);

// "No workspace · family:", the start of every family header.
const std::string& headerPrefix();

// The source a family header names; none for any other label, for text that is no strict
// Base64 (padding required, nothing else) and for bytes that are no non-empty UTF-8.
std::optional<std::string> source(std::string_view fromHeader);

// The seat of a family group among the unranked ones: "0" for Claude Code, "1" for Codex, else
// "2", the lower-cased display label, a NUL character and the source. None when no family header.
std::optional<std::string> seatName(std::string_view fromHeader);

} // namespace torvel::PanelFamily
