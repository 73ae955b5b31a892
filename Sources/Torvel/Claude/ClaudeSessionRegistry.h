#pragma once

#include "TorvelCore/Claude/ClaudeAgentListSnapshot.h"
#include "TorvelCore/Claude/ClaudeChildLinkRegistryEntry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::ClaudeSessionRegistry {

// A registry file of this size or more is skipped, never decoded from a cut-off prefix.
inline constexpr std::size_t fileSizeLimit = 65536;

// The entries of the profile's "sessions" folder, one per running Claude Code process; none when
// the folder cannot be listed. Files that are no regular ".json" file under the limit are skipped.
std::optional<std::vector<ClaudeChildLink::RegistryEntry>> readClaudeSessionRegistry(const std::string& profile);

// The registry, read only when the list holds a background job (which is all it is needed for).
std::optional<std::vector<ClaudeChildLink::RegistryEntry>> claudeChildRegistry(const ClaudeAgentList::Snapshot& snapshot,
                                                                       const std::string& profile);

// The pids of the list's background rows that are spare agent-view processes nobody typed into.
std::set<std::int32_t> claudeUnclaimedSparePids(const ClaudeAgentList::Snapshot& snapshot, const std::string& profile,
                                          const std::optional<std::vector<ClaudeChildLink::RegistryEntry>>& registry);

} // namespace torvel::ClaudeSessionRegistry
