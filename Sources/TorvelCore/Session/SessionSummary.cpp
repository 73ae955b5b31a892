#include "TorvelCore/Session/SessionSummary.h"

#include <optional>
#include <utility>

namespace torvel {

namespace {


bool isCounted(const SessionSnapshot& session) {
    return !session.archived || session.status == AgentActivity::needsInput;
}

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

std::pair<int, int> urgency(const SessionSnapshot& session) {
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

SessionSummary deriveSessionSummary(const std::map<std::string, SessionSnapshot>& sessions) {
    struct Best {
        std::pair<int, int> rank;
        AgentActivity status;
        const std::string* source;
    };
    struct Resting {
        const std::string* source;
        TimePoint lastActivity;
    };
    std::optional<Best> best;
    std::optional<Resting> latestResting;
    std::int64_t activeCount = 0;
    std::int64_t totalCount = 0;

    for (const auto& entry : sessions) {
        const SessionSnapshot& session = entry.second;
        if (!isCounted(session)) continue;
        totalCount += 1;
        if (isResting(session)) {
            // Only a strictly later activity replaces the remembered one, so among equal times the
            // first met in the walk stays; the map walks in id order, so that is the smaller id.
            if (!latestResting || session.lastActivity > latestResting->lastActivity) {
                latestResting = Resting{&session.source, session.lastActivity};
            }
        } else {
            activeCount += 1;
        }
        // Among equal urgencies the smaller id ranks first; the walk meets it first, so only a
        // strictly more urgent card replaces the best.
        const std::pair<int, int> rank = urgency(session);
        if (!best || rank < best->rank) best = Best{rank, summarisedStatus(session), &session.source};
    }

    SessionSummary summary;
    const bool bestIsUrgent = best && best->status != AgentActivity::idle;
    summary.status = bestIsUrgent ? best->status : AgentActivity::idle;
    if (bestIsUrgent) {
        summary.primarySource = *best->source;
    } else if (latestResting) {
        summary.primarySource = *latestResting->source;
    } else if (best) {
        summary.primarySource = *best->source;
    }
    summary.activeSessionCount = activeCount;
    summary.totalSessionCount = totalCount;
    return summary;
}

} // namespace torvel
