/*
 * Reduces session snapshots to one status, one source and two counts. SessionSummaryEntry::of
 * turns a snapshot into an entry, or into nothing when it does not count, and the fold files that
 * entry in two ordered maps. summary() reads only the first element of each map, so the ordering
 * of the keys decides the result. Both maps build their keys from the entry, so a session that
 * changes must be removed with its old entry before the new one is added.
 */
#include "TorvelCore/Session/SessionSummary.h"

namespace torvel {

namespace {

bool isCounted(const SessionSnapshot& session) {
    return !session.archived || session.status == AgentActivity::needsInput;
}

// Archived sessions never rest, so one that still needs input adds to the active count. Working
// sessions rest only when manually done.
bool isResting(const SessionSnapshot& session) {
    if (session.archived) return false;
    switch (session.status) {
    case AgentActivity::finishedFlare:
    case AgentActivity::idle: return true;
    case AgentActivity::working:
    case AgentActivity::workingBackground: return session.manuallyDone;
    case AgentActivity::needsInput: return false;
    }
    return false;
}

// A manually done session that does not need the user is ranked and reported as idle.
AgentActivity summarisedStatus(const SessionSnapshot& session) {
    if (session.manuallyDone && session.status != AgentActivity::needsInput) return AgentActivity::idle;
    return session.status;
}

// Pairs compare left to right: a question at {0, 1} comes before background work at {1, 1}. A
// manually done working session ranks {2, 1}, not {1, 0}.
std::pair<int, int> urgencyOf(const SessionSnapshot& session) {
    switch (summarisedStatus(session)) {
    case AgentActivity::needsInput: {
        const auto shown = session.displayedPromptKind();
        if (shown == PromptKind::permission) return {0, 0};
        if (shown == PromptKind::question) return {0, 1};
        return {0, 2};
    }
    case AgentActivity::working: return {1, 0};
    case AgentActivity::workingBackground: return {1, 1};
    case AgentActivity::finishedFlare: return {2, 0};
    case AgentActivity::idle: return {2, 1};
    }
    return {2, 1};
}

} // namespace

std::optional<SessionSummaryEntry> SessionSummaryEntry::of(const SessionSnapshot& session) {
    if (!isCounted(session)) return std::nullopt;
    return SessionSummaryEntry{urgencyOf(session), summarisedStatus(session), isResting(session), session.lastActivity,
                               session.source};
}

// The id keeps equal urgencies apart. Adding the same key twice leaves the maps unchanged but
// would still raise activeCount for an active entry.
void SessionSummaryFold::add(const std::string& sessionId, const SessionSummaryEntry& entry) {
    byUrgency.emplace(std::pair(entry.urgency, sessionId), Ranked{entry.status, entry.source});
    if (entry.resting) {
        restingByActivity.emplace(std::pair(entry.lastActivity, sessionId), entry.source);
    } else {
        ++activeCount;
    }
}

// The entry must equal the one given to add: another urgency or time finds no key, while
// activeCount would still drop.
void SessionSummaryFold::remove(const std::string& sessionId, const SessionSummaryEntry& entry) {
    byUrgency.erase(std::pair(entry.urgency, sessionId));
    if (entry.resting) {
        restingByActivity.erase(std::pair(entry.lastActivity, sessionId));
    } else {
        --activeCount;
    }
}

SessionSummary SessionSummaryFold::summary() const {
    SessionSummary summary;
    if (!byUrgency.empty()) {
        const Ranked& best = byUrgency.begin()->second;
        if (best.status != AgentActivity::idle) {
            summary.status = best.status;
            summary.primarySource = best.source;
        } else if (!restingByActivity.empty()) {
            // The latest activity picks the source here, not the smallest id that leads byUrgency.
            summary.primarySource = restingByActivity.begin()->second;
        } else {
            summary.primarySource = best.source;
        }
    }
    summary.activeSessionCount = activeCount;
    summary.totalSessionCount = static_cast<std::int64_t>(byUrgency.size());
    return summary;
}

SessionSummary deriveSessionSummary(const std::map<std::string, SessionSnapshot>& sessions) {
    SessionSummaryFold fold;
    for (const auto& [id, session] : sessions) {
        if (const std::optional<SessionSummaryEntry> entry = SessionSummaryEntry::of(session)) fold.add(id, *entry);
    }
    return fold.summary();
}

} // namespace torvel
