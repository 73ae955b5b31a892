#pragma once

#include <string>
#include <string_view>

// Agents name their hook events in their own ways; the rest of the system compares only
// canonical names ("PreToolUse", "Stop", ...).
namespace torvel::EventNormalizer {

// The canonical name of an agent's event name; a name the table does not know, canonical
// names included, comes back unchanged. Matching is exact: no trimming, no case folding.
std::string normalize(std::string_view eventName);

} // namespace torvel::EventNormalizer
