#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"

#include <cstdint>
#include <map>
#include <string>

namespace torvel {

// One status for all sessions together, as the menu-bar status item shows it.
struct SessionSummary {
    AgentActivity status = AgentActivity::idle;  // of the most urgent session
    std::string primarySource = "claude";       // the agent whose icon stands for all sessions
    std::int64_t activeSessionCount = 0;         // sessions not at rest
    std::int64_t totalSessionCount = 0;          // sessions taken into account at all

    bool operator==(const SessionSummary&) const = default;
};

// Folds the session map, keyed by session id, into its summary. The most urgent session decides;
// ties go to the smaller session id. Archived cards count only while they need the user.
SessionSummary deriveSessionSummary(const std::map<std::string, SessionSnapshot>& sessions);

} // namespace torvel
