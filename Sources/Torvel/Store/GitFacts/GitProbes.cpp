/*
 * Decides when a card's git probe may start and remembers when it did. Card events and panel
 * openings share `checkedAt`, so a probe started by one delays the other. The folder of an applied
 * result is kept apart, and is written only through `noteCompleted`.
 */
#include "Torvel/Store/GitFacts/GitProbes.h"

#include "Torvel/Store/GitFacts/ProbeSchedule.h"

namespace torvel {

bool GitProbes::startAfterEvent(const std::string& sessionId, const SessionSnapshot& card,
                                const std::optional<std::string>& cwdBefore, const std::string& normalizedEventName,
                                TimePoint now) {
    if (card.remoteHostId || !card.cwd) return false;
    // A card whose branch is known is refreshed by folder changes and turn ends only; the last
    // probe time is looked up only when nothing else starts a probe.
    const bool folderStood = cwdBefore && *cwdBefore == *card.cwd && normalizedEventName != "Stop";
    // With a known branch this stops at once. Without one, a probe at second 40 still blocks at
    // second 100, and second 101 is free.
    if (folderStood &&
        (card.gitBranch || lastProbeTime(checkedAt, sessionId) >= addingSeconds(now, -branchRetrySeconds))) {
        return false;
    }
    // Stamped at the start, so events arriving while the probe runs do not start another for a
    // branchless card.
    checkedAt.insert_or_assign(sessionId, now);
    return true;
}

std::vector<std::string> GitProbes::startExpandPass(const std::map<std::string, SessionSnapshot>& sessions,
                                                    TimePoint now) {
    if (!atLeastBefore(lastExpandPassAt, expandIntervalSeconds, now)) return {};
    std::vector<std::string> targets =
        expandProbeTargets(sessions, checkedAt, now, expandFreshnessSeconds, expandBudget);
    // Stamped even when no card qualifies, so an empty pass also uses up the interval.
    lastExpandPassAt = now;
    for (const std::string& sessionId : targets) {
        auto card = sessions.find(sessionId);
        if (card == sessions.end() || !card->second.cwd) continue;
        checkedAt[sessionId] = now;
    }
    return targets;
}

std::optional<std::string> GitProbes::completedCwd(const std::string& forSession) const {
    auto found = completedCwdBySession.find(forSession);
    if (found == completedCwdBySession.end()) return std::nullopt;
    return found->second;
}

void GitProbes::noteCompleted(const std::string& sessionId, const std::string& probedCwd) {
    completedCwdBySession[sessionId] = probedCwd;
}

void GitProbes::forget(const std::string& sessionId) {
    forgetCompletion(sessionId);
    checkedAt.erase(sessionId);
}

} // namespace torvel
