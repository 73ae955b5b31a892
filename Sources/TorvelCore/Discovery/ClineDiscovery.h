#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Cline's editor extension runs inside the editor, so no process of its own tells it: its most
// recently active task is taken while it was active within the last ten minutes. Its command-line
// agent is a program of its own, whose sessions are found from its processes.
namespace torvel::ClineDiscovery {

inline constexpr double activeTaskSeconds = 600;

// The Cline extension's folder in the editor's global storage.
std::string clineStorageRoot(const DiscoveryHost& host);
std::vector<DiscoveredSession> findActiveClineSessions(const DiscoveryHost& host);
// One session for each of the command-line program's processes (its hub left out) that runs one:
// the newest open session the process runs itself, else, for a process that handed its sessions
// to the hub, the newest open session the hub runs in the process's folder that began with or
// after the process. A session is one process's only.
std::vector<DiscoveredSession> findActiveClineCLISessions(const std::vector<std::int32_t>& programPids,
                                                          const DiscoveryHost& host);
std::pair<std::optional<std::string>, std::vector<ChatMessage>>
readRecentFromClineHistory(const std::string& path, const std::optional<std::string>& modelFromHistory);

} // namespace torvel::ClineDiscovery
