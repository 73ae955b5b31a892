#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Cline runs inside the editor, so no process of its own tells it: its most recently active task
// is taken while it was active within the last ten minutes.
namespace torvel::ClineDiscovery {

inline constexpr double activeTaskSeconds = 600;

// The Cline extension's folder in the editor's global storage.
std::string clineStorageRoot(const DiscoveryHost& host);
std::vector<DiscoveredSession> findActiveClineSessions(const DiscoveryHost& host);
std::pair<std::optional<std::string>, std::vector<ChatMessage>>
readRecentFromClineHistory(const std::string& path, const std::optional<std::string>& modelFromHistory);

} // namespace torvel::ClineDiscovery
