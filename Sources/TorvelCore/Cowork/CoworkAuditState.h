#pragma once

#include "TorvelCore/Cowork/CoworkAuditDerivedState.h"
#include "TorvelCore/Support/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

// A local Cowork session's state from the tail of its "audit.jsonl", and the one cleaner of the
// desktop app's short display texts (chat titles, question headers, cloud-task titles).
namespace torvel::CoworkAuditState {

// The tail the app reads of each log.
inline constexpr std::size_t tailWindowBytes = 1'048'576;
inline constexpr std::size_t questionHeaderMaxCharacters = 40;

// The record types that can change the verdict.
const std::set<std::string, std::less<>>& allowedTypes();

// Reads at most the last `maxBytes` bytes of the file and folds them; none when the file is not
// a readable regular file (a FIFO there never blocks) or the window says nothing.
std::optional<CoworkAuditDerivedState> deriveFromTailOf(const std::string& path, std::size_t maxBytes);
std::optional<CoworkAuditDerivedState> deriveFromTail(std::span<const std::uint8_t> tail);
// Whether a line holds `"type":` followed by one of the allowed type names as a plain string,
// tested on the bytes before any line is parsed.
bool carriesAllowedType(std::span<const std::uint8_t> line);

// Control, format and bidirectional characters removed, white space collapsed to single spaces,
// none when nothing is left, at most 40 characters and then "…".
std::optional<std::string> sanitizedQuestionHeader(std::string_view text);

} // namespace torvel::CoworkAuditState
