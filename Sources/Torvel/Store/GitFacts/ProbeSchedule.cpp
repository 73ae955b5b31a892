/*
 * Picks the cards a panel opening should probe, from start times the caller keeps. The functions
 * hold no state, and `expandProbeTargets` builds on the other two.
 */
#include "Torvel/Store/GitFacts/ProbeSchedule.h"

#include <algorithm>
#include <utility>

namespace torvel {

TimePoint lastProbeTime(const std::map<std::string, TimePoint>& probedAt, const std::string& sessionId) {
    auto found = probedAt.find(sessionId);
    return found == probedAt.end() ? distantPast() : found->second;
}

// The bound is inclusive: with 5 seconds and `now` at 100, a moment at 95 passes and 96 does not.
bool atLeastBefore(TimePoint moment, double seconds, TimePoint now) { return moment <= addingSeconds(now, -seconds); }

std::vector<std::string> expandProbeTargets(const std::map<std::string, SessionSnapshot>& sessions,
                                            const std::map<std::string, TimePoint>& probedAt, TimePoint now,
                                            double freshness, std::size_t budget) {
    std::vector<std::pair<TimePoint, std::string>> candidates;
    for (const auto& [sessionId, session] : sessions) {
        if (session.remoteHostId || !session.cwd || !session.gitBranch || session.exitSealed) continue;
        const TimePoint probed = lastProbeTime(probedAt, sessionId);
        if (!atLeastBefore(probed, freshness, now)) continue;
        candidates.emplace_back(probed, sessionId);
    }
    // Pairs compare by time, then id. Cards never probed carry the distant past and so come first,
    // which keeps the budget cut from dropping them in favour of fresher ones.
    std::sort(candidates.begin(), candidates.end());
    if (candidates.size() > budget) candidates.resize(budget);
    std::vector<std::string> targets;
    targets.reserve(candidates.size());
    for (auto& candidate : candidates) targets.push_back(std::move(candidate.second));
    return targets;
}

} // namespace torvel
