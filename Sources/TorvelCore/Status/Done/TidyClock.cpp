/*
 * Measures how long a resting card has been quiet. quietSince merges the card's times through
 * newer, isQuiet compares the result with a limit in hours, and advanced uses the same merge for a
 * transcript result, which is why a remembered time cannot move backwards.
 */
#include "TorvelCore/Status/Done/TidyClock.h"

namespace torvel::TidyClock {

namespace {

std::optional<TimePoint> newer(std::optional<TimePoint> first, std::optional<TimePoint> second) {
    if (!first) return second;
    if (!second) return first;
    return *second >= *first ? second : first;
}

} // namespace

std::optional<TimePoint> quietSince(const SessionSnapshot& session) {
    if (session.status != AgentActivity::finishedFlare && session.status != AgentActivity::idle) return std::nullopt;
    std::optional<TimePoint> since = newer(session.lastStirAt, session.lastRealInteractionAt);
    if (session.limitStall) since = newer(since, session.limitStall->occurredAt());
    // The last activity is a fallback and takes no part in the comparison: it is used only when
    // none of the times above is set.
    return since.value_or(session.lastActivity);
}

bool isQuiet(const SessionSnapshot& session, int forHours, TimePoint now) {
    if (forHours <= 0) return false;
    const std::optional<TimePoint> since = quietSince(session);
    if (!since) return false;
    return secondsBetween(*since, now) >= forHours * 3'600.0;
}

std::optional<TimePoint> advanced(std::optional<TimePoint> clock, const TranscriptInteraction::Newest& by) {
    if (const auto* found = std::get_if<TranscriptInteraction::Found>(&by)) return newer(clock, found->date);
    // This date is an upper bound for the interaction, not its time, yet it still moves the clock
    // forward.
    if (const auto* older = std::get_if<TranscriptInteraction::OlderThan>(&by)) return newer(clock, older->date);
    return clock;
}

} // namespace torvel::TidyClock
