#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace torvel {

// How far the Claude Code agent-list census has come since launch. Until the agent-list refresh
// exists the census never runs: not active, nothing landed.
struct ClaudeCensusProgress {
    bool agentListActive = false;
    bool firstFlightLanded = false;
    std::set<std::string> unansweredProfiles;  // configuration folders that have not answered yet
    std::int64_t finishedFlights = 0;
};

} // namespace torvel
