/*
 * Decides what a card is waiting for and compares it with the last observation to say which timers
 * stop or start. The caller passes observe the answer of kind for each card, empty ones included,
 * because a card missing from the map counts as gone.
 */
#include "TorvelCore/Status/Done/FollowUpWatch.h"

#include "TorvelCore/Organization/Presentation/SessionRestPhaseRule.h"

namespace torvel {

std::optional<FollowUpWatch::Kind> FollowUpWatch::kind(const SessionSnapshot& session, bool sealed, TimePoint now,
                                                       bool wantsCompleted) {
    if (sealed || session.manuallyDone) return std::nullopt;
    if (session.claudeAgentListOnly && session.openPrompts.empty() && !session.holdsUnseenFailure()) {
        return std::nullopt;
    }
    if (session.status == AgentActivity::needsInput) return Kind::needsYou;
    if (!wantsCompleted) return std::nullopt;
    if (sessionRestPhase(session, false) != SessionRestPhase::pending) return std::nullopt;
    if (session.needsYouDismissLatch || session.manualRestPhase == SessionRestPhase::pending) return Kind::completed;
    // The window is strict: at 43,199 seconds a card still counts, at 43,200 it does not.
    if (secondsBetween(session.enteredBucketAt, now) < completedWindowSeconds) return Kind::completed;
    return std::nullopt;
}

FollowUpWatch::Changes FollowUpWatch::observe(const std::map<std::string, std::optional<Kind>>& kinds) {
    Changes changes;
    for (auto entry = observed.begin(); entry != observed.end();) {
        if (kinds.contains(entry->first)) {
            ++entry;
            continue;
        }
        changes.cancel.push_back(entry->first);
        entry = observed.erase(entry);
    }
    for (const auto& [id, now] : kinds) {
        const auto known = observed.find(id);
        if (known != observed.end()) {
            if (known->second == now) continue;
            known->second = now;
            // Going from needsYou to completed puts the id in both lists, so cancels must be
            // applied before arms.
            changes.cancel.push_back(id);
            if (now) changes.arm.push_back(id);
            continue;
        }
        observed.emplace(id, now);
        if (seeded && now) {
            changes.cancel.push_back(id);
            changes.arm.push_back(id);
        }
    }
    seeded = true;
    return changes;
}

void FollowUpWatch::switchOff() {
    observed.clear();
    // Staying seeded means the next observe arms cards that are already waiting.
    seeded = true;
}

} // namespace torvel
