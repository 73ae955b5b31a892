#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <cstdint>
#include <optional>
#include <vector>

// OpenCode: each process's most recently updated, unarchived session of its folder in OpenCode's
// database, named as its plugin names the session's card. OpenCode keeps a session's row while it
// runs, so no horizon applies.
namespace torvel::OpenCodeDiscovery {

std::vector<DiscoveredSession> findActiveOpenCodeSessions(const std::optional<std::vector<std::int32_t>>& candidatePids,
                                                          const DiscoveryHost& host);

} // namespace torvel::OpenCodeDiscovery
