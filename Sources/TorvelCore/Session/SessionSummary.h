#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace torvel {

// One status for all sessions together, as the menu-bar status item shows it.
struct SessionSummary {
    AgentActivity status = AgentActivity::idle;  // of the most urgent session
    std::string primarySource = "claude";       // the agent whose icon stands for all sessions
    std::int64_t activeSessionCount = 0;         // sessions not at rest
    std::int64_t totalSessionCount = 0;          // sessions taken into account at all

    bool operator==(const SessionSummary&) const = default;
};

// What one session adds to the summary.
struct SessionSummaryEntry {
    std::pair<int, int> urgency;  // the smaller, the more urgent
    AgentActivity status = AgentActivity::idle;
    bool resting = false;
    TimePoint lastActivity;
    std::string source;

    bool operator==(const SessionSummaryEntry&) const = default;

    // None for a session the summary does not count: archived cards count only while they need
    // the user.
    static std::optional<SessionSummaryEntry> of(const SessionSnapshot& session);
};

// The summary of the sessions added so far, kept as they come, change and go (as a
// `KeptCardFacts` fold). The most urgent session decides; ties go to the smaller session id.
class SessionSummaryFold {
public:
    void add(const std::string& sessionId, const SessionSummaryEntry& entry);
    void remove(const std::string& sessionId, const SessionSummaryEntry& entry);
    SessionSummary summary() const;

private:
    struct LaterFirst {
        bool operator()(const std::pair<TimePoint, std::string>& a, const std::pair<TimePoint, std::string>& b) const {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        }
    };
    struct Ranked {
        AgentActivity status;
        std::string source;
    };
    // By urgency, then id: the first decides.
    std::map<std::pair<std::pair<int, int>, std::string>, Ranked> byUrgency;
    // The resting sessions by their last activity, the latest first, then id: their source stands
    // for all when none is urgent.
    std::map<std::pair<TimePoint, std::string>, std::string, LaterFirst> restingByActivity;
    std::int64_t activeCount = 0;
};

// Folds the session map, keyed by session id, into its summary.
SessionSummary deriveSessionSummary(const std::map<std::string, SessionSnapshot>& sessions);

} // namespace torvel
