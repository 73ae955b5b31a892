#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <cstdint>
#include <optional>
#include <vector>

// Copilot's command-line agent: each process's newest session that was started in its folder.
namespace torvel::CopilotDiscovery {

std::vector<DiscoveredSession> findActiveCopilotSessions(const std::optional<std::vector<std::int32_t>>& candidatePids,
                                                         const DiscoveryHost& host);

} // namespace torvel::CopilotDiscovery
