#pragma once

#include "TorvelCore/Claude/ClaudeAgentListSnapshot.h"

#include <string_view>
#include <variant>

namespace torvel::ClaudeAgentList {

enum class DecodeError {
    parse,          // the bytes are no JSON document
    expectedArray,  // the document is not a list
};

using DecodeResult = std::variant<Snapshot, DecodeError>;

// Reads the list Claude Code prints for "agents --json". Entries that are no object or carry
// no identity are dropped and make the snapshot incomplete; a wrong type only loses its field.
DecodeResult decode(std::string_view bytes);

} // namespace torvel::ClaudeAgentList
