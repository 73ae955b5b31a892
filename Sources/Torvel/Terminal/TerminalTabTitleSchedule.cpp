#include "Torvel/Terminal/TerminalTabTitleSchedule.h"

#include "TorvelCore/Jump/HerdrStrategy.h"
#include "TorvelCore/Log/Log.h"

#include <algorithm>
#include <cstdio>

namespace torvel {
TerminalTabTitleSchedule::TerminalTabTitleSchedule(std::function<TimePoint()> now) : roster(30, std::move(now)) {}

bool TerminalTabTitleSchedule::isTerminalTabTitleCandidate(const SessionSnapshot& session) {
    return session.source != "cowork" && !session.isRemote() && !session.isTombstone &&
           HerdrStrategy::envIsTrustworthy(session.capturedEnvironment) &&
           session.termBundleId == std::optional<std::string>("com.apple.Terminal") && session.ttyPath &&
           !session.ttyPath->empty();
}

std::set<std::string> TerminalTabTitleSchedule::terminalTabTitleCandidateTTYs(
    const std::map<std::string, SessionSnapshot>& in) {
    std::set<std::string> ttys;
    for (const auto& [id, session] : in)
        if (isTerminalTabTitleCandidate(session)) ttys.insert(*session.ttyPath);
    return ttys;
}

bool TerminalTabTitleSchedule::beginRefreshIfNeeded(TimePoint now,
                                                    const std::map<std::string, SessionSnapshot>& sessions) {
    if (!readerArmed || automationDenied) return false;
    if (roster.loadedAt && secondsBetween(*roster.loadedAt, roster.now()) < roster.ttl && lastAttemptAt) {
        const double sinceAttempt = secondsBetween(*lastAttemptAt, now);
        if (sinceAttempt >= 0 && sinceAttempt < roster.ttl) return false;
    }
    if (fetchInFlight) return false;
    if (retryAt && *retryAt > now) return false;
    if (terminalTabTitleCandidateTTYs(sessions).empty()) return false;
    lastAttemptAt = now;
    fetchInFlight = true;
    return true;
}

void TerminalTabTitleSchedule::noteFetchFailure(TimePoint now) {
    backoff = backoff == 0 ? 5 : std::min(backoff * 2, 30.0);
    retryAt = addingSeconds(now, backoff);
}

void TerminalTabTitleSchedule::complete(const TerminalTabTitleReadResult& result, TimePoint now) {
    fetchInFlight = false;
    const Log log("TerminalTitles");
    switch (result.kind) {
    case TerminalTabTitleReadResult::Kind::titles:
        roster.ingest(result.titles);
        retryAt.reset();
        backoff = 0;
        break;
    case TerminalTabTitleReadResult::Kind::scriptFailed: {
        noteFetchFailure(now);
        char message[160];
        std::snprintf(message, sizeof message, "Terminal.app tab titles: osascript failed (%lld); next attempt in %f s",
                      static_cast<long long>(result.errorNumber), backoff);
        log.info(message);
        break;
    }
    case TerminalTabTitleReadResult::Kind::automationRefused:
        automationDenied = true;
        log.info("Terminal.app tab titles: Automation not granted \u2014 reading stops for this run; cards keep "
                 "their folder names");
        break;
    case TerminalTabTitleReadResult::Kind::terminalNotRunning:
        roster.ingest({});
        break;
    }
}

} // namespace torvel
