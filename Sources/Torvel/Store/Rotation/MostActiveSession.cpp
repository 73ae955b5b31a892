/*
 * Turns a card's status into a rank and picks the best shown card by it. Whether a card counts as
 * active is read from the status itself, not from the rank, so a new status needs a place in both.
 */
#include "Torvel/Store/Rotation/MostActiveSession.h"

namespace torvel {

int activityRank(AgentActivity status) {
    switch (status) {
    case AgentActivity::needsInput: return 5;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return 3;
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return 0;
    }
    return 0;
}

bool countsAsActive(const SessionSnapshot& session) {
    if (session.status == AgentActivity::needsInput) return true;
    return (session.status == AgentActivity::working || session.status == AgentActivity::workingBackground) &&
           !session.manuallyDone;
}

std::optional<std::string> mostActiveSessionId(const std::map<std::string, SessionSnapshot>& sessions,
                                               const std::set<std::string>& hidden) {
    const std::pair<const std::string, SessionSnapshot>* best = nullptr;
    for (const auto& entry : sessions) {
        if (hidden.contains(entry.first)) continue;
        if (!best) {
            best = &entry;
            continue;
        }
        const int rank = activityRank(entry.second.status);
        const int bestRank = activityRank(best->second.status);
        // The map runs in id order and both comparisons are strict, so a full tie keeps the
        // smaller id: cards a and b, both working with the same last activity, give a.
        if (rank > bestRank || (rank == bestRank && entry.second.lastActivity > best->second.lastActivity)) {
            best = &entry;
        }
    }
    if (!best) return std::nullopt;
    return best->first;
}

} // namespace torvel
