#pragma once

#include "Torvel/Codex/CodexSubagentMetadata.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Thread id to its helper facts; a known absence is an empty optional.
using CodexAncestry = std::map<std::string, std::optional<CodexSubagentMetadata>>;

// What one discovery scan found off the main thread, for the merge on it.
struct DiscoveryScanResult {
    std::vector<DiscoveredSession> sessions;
    // The Cowork placeholder's record while its virtual machine runs and Cowork is on.
    std::optional<DiscoveredSession> coworkPresence;
    // The spawn ancestry of the Codex helper finds, so routing them reads no database on the main thread.
    CodexAncestry codexAncestry;
    // Of the Codex cards' threads, those Codex's catalogue marks archived, with their rollouts' times.
    std::map<std::string, TimePoint> codexArchivedThreads{};
};

} // namespace torvel
