/*
 * Recomputes the values that views read from the card map: the summary counts, the set of just
 * finished cards and the reminder flag. One refresh first migrates subagent progress, then prunes
 * git probe records of cards that are gone, then derives and assigns. Callers that change many
 * cards can hold refreshes by a depth count, and an owed refresh runs when the last hold is
 * released.
 */
#include "AppState.h"

#include "SessionSummary.h"

namespace torvel {

namespace {

constexpr double focusFinishingWindow = 5;

// Cards that just finished while the user looked on: a flare shown for under 5 seconds.
std::set<std::string> focusFinishingIds(const AppState::Sessions& sessions, TimePoint now) {
    std::set<std::string> ids;
    for (const auto& [id, session] : sessions) {
        if (session.status == AgentActivity::finishedFlare && !session.flareSuppressed &&
            secondsBetween(session.enteredBucketAt, now) < focusFinishingWindow) {
            // The map is walked in key order, so each id belongs at the end of the set and the
            // hint spares a search.
            ids.insert(ids.end(), id);
        }
    }
    return ids;
}

} // namespace

// The observers of the done, plate, sound, shortcut, reminder, creature and witness work join
// this refresh with their subsystems; it keeps the counts and sets views read.
void AppState::refreshDerivedState(TimePoint now) {
    ObservationBatch batch(*this);
    // Looks through the read-only store first, because calling sessions() marks the property
    // touched. Without this pass every refresh would announce a change of the cards. Both loops
    // must use the same condition.
    bool migrates = false;
    for (const auto& [id, session] : sessionStore) {
        migrates = migrates || (!session.subagentProgress &&
                                (!session.subagents.empty() || !session.reapedSubagentDeaths.empty()));
    }
    if (migrates) {
        for (auto& [id, session] : sessions()) {
            if (!session.subagentProgress && (!session.subagents.empty() || !session.reapedSubagentDeaths.empty())) {
                session.migrateObservedSubagentProgress();
            }
        }
    }

    ++derivedStateRefreshCountValue;
    assignObserved(focusFinishingSessionIdsValue, focusFinishingIds(sessionStore, now),
                   &AppState::focusFinishingSessionIdsChanged);

    bool prunes = false;
    for (const auto& [id, cwd] : gitProbeCompletedCwd) prunes = prunes || !sessionStore.contains(id);
    if (prunes) std::erase_if(gitProbeCompletedCwd, [this](const auto& entry) { return !sessionStore.contains(entry.first); });

    // Hidden cards are left out of the summary. The cards are copied into a filtered map only when
    // something is hidden.
    const std::set<std::string> hidden = hiddenSessionIds();
    SessionSummary summary;
    if (hidden.empty()) {
        summary = deriveSessionSummary(sessionStore);
    } else {
        Sessions visible;
        for (const auto& [id, session] : sessionStore) {
            if (!hidden.contains(id)) visible.emplace(id, session);
        }
        summary = deriveSessionSummary(visible);
    }
    // Each changed value emits its signal at once, so a directly connected slot on statusChanged
    // still reads the previous counts.
    assignObserved(summaryStatus, summary.status, &AppState::statusChanged);
    assignObserved(summaryPrimarySource, summary.primarySource, &AppState::primarySourceChanged);
    assignObserved(summaryActiveSessionCount, summary.activeSessionCount, &AppState::activeSessionCountChanged);

    // Runs over the full store, so a hidden card with a rung reminder counts too; an archived one
    // does not.
    bool reminderStands = false;
    for (const auto& [id, session] : sessionStore) {
        reminderStands = reminderStands || (session.reminderHasRung() && !session.archived);
    }
    assignObserved(firedReminderStandsValue, reminderStands, &AppState::firedReminderStandsChanged);
    assignObserved(summaryTotalSessionCount, summary.totalSessionCount, &AppState::totalSessionCountChanged);

    updatePillClock();
    witnessSessionCountSeen = static_cast<std::int64_t>(sessionStore.size());
}

// With two holds, the first release goes from 2 to 1 and does nothing; the second reaches 0 and
// runs one refresh if it is owed. The depth never drops below zero here. The owed flag is cleared
// before the refresh, so a release nested in it does not run it again.
void AppState::releaseDerivedRefresh() {
    if (derivedRefreshHoldDepth > 0) --derivedRefreshHoldDepth;
    if (derivedRefreshHoldDepth == 0 && derivedRefreshOwed) {
        derivedRefreshOwed = false;
        refreshDerivedState(now());
    }
}

std::set<std::string> AppState::hiddenSessionIds() const { return liveness.hiddenSessionIds(sessionStore); }

} // namespace torvel
