/*
 * Decides when a read of the tab titles may start and what its outcome means for the next one. A
 * true answer from beginRefreshIfNeeded marks a read as in flight, and complete clears that mark,
 * so whoever got true must hand back a result, failures included. Between them they share the
 * retry time, the backoff and the refusal flag.
 */
#include "Torvel/Terminal/TerminalTabTitleSchedule.h"

#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Log/Log.h"

#include <algorithm>
#include <cstdio>

namespace torvel {
TerminalTabTitleSchedule::TerminalTabTitleSchedule(std::function<TimePoint()> now)
    : terminalTabTitleRoster(30, std::move(now)) {}

bool TerminalTabTitleSchedule::isTerminalTabTitleCandidate(const SessionSnapshot& session) {
    return session.source != "cowork" && !session.isRemote() && !session.isTombstone &&
           HerdrStrategy::envIsTrustworthy(session.capturedEnvironment) &&
           session.termBundleId == std::optional<std::string>("com.apple.Terminal") && session.ttyPath &&
           !session.ttyPath->empty();
}

std::set<std::string> TerminalTabTitleSchedule::terminalTabTitleCandidateTTYs(
    const std::map<std::string, SessionSnapshot>& in) {
    std::set<std::string> ttys;
    // The candidate check has already proved that ttyPath holds a value, so it can be
    // dereferenced. Cards on one tty fold into one entry.
    for (const auto& [id, session] : in)
        if (isTerminalTabTitleCandidate(session)) ttys.insert(*session.ttyPath);
    return ttys;
}

bool TerminalTabTitleSchedule::beginRefreshIfNeeded(TimePoint now,
                                                    const std::map<std::string, SessionSnapshot>& sessions) {
    if (!terminalTabTitleReaderArmed || terminalTabTitleAutomationDenied) return false;
    const TerminalTabTitleRoster& roster = terminalTabTitleRoster;
    // Both the load and the last attempt must be younger than the ttl to hold a read back: loaded
    // 10 s ago and attempted 12 s ago, with a ttl of 30, means wait. A negative age, after the
    // clock was set back, does not block.
    if (roster.loadedAt && secondsBetween(*roster.loadedAt, roster.now()) < roster.ttl && terminalTabTitleLastAttemptAt) {
        const double sinceAttempt = secondsBetween(*terminalTabTitleLastAttemptAt, now);
        if (sinceAttempt >= 0 && sinceAttempt < roster.ttl) return false;
    }
    if (terminalTabTitleFetchInFlight) return false;
    if (terminalTabTitleRetryAt && *terminalTabTitleRetryAt > now) return false;
    // Asked before the attempt is recorded, so a moment without candidates leaves the schedule
    // untouched.
    if (terminalTabTitleCandidateTTYs(sessions).empty()) return false;
    terminalTabTitleLastAttemptAt = now;
    terminalTabTitleFetchInFlight = true;
    return true;
}

void TerminalTabTitleSchedule::noteFetchFailure(TimePoint now) {
    // Zero means no failure since the last good read. Doubling 20 would give 40, which is held to
    // 30.
    terminalTabTitleBackoff = terminalTabTitleBackoff == 0 ? 5 : std::min(terminalTabTitleBackoff * 2, 30.0);
    terminalTabTitleRetryAt = addingSeconds(now, terminalTabTitleBackoff);
}

void TerminalTabTitleSchedule::complete(const TerminalTabTitleReadResult& result, TimePoint now) {
    terminalTabTitleFetchInFlight = false;
    const Log log("TerminalTitles");
    switch (result.kind) {
    case TerminalTabTitleReadResult::Kind::titles:
        terminalTabTitleRoster.ingest(result.titles);
        terminalTabTitleRetryAt.reset();
        terminalTabTitleBackoff = 0;
        break;
    case TerminalTabTitleReadResult::Kind::scriptFailed: {
        // Comes before the message, which prints the delay set here.
        noteFetchFailure(now);
        char message[160];
        std::snprintf(message, sizeof message, "Terminal.app tab titles: osascript failed (%lld); next attempt in %f s",
                      static_cast<long long>(result.errorNumber), terminalTabTitleBackoff);
        log.info(message);
        break;
    }
    case TerminalTabTitleReadResult::Kind::automationRefused:
        terminalTabTitleAutomationDenied = true;
        log.info("Terminal.app tab titles: Automation not granted \u2014 reading stops for this run; cards keep "
                 "their folder names");
        break;
    case TerminalTabTitleReadResult::Kind::terminalNotRunning:
        // An empty read drops the old titles and stamps the load time, so the next read waits out
        // the ttl.
        terminalTabTitleRoster.ingest({});
        break;
    }
}

} // namespace torvel
