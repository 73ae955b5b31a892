#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"

#include <algorithm>

namespace torvel::UsageAskPolicy {

namespace {

// Within [0, span) seconds of `since`; a date after `now` never is.
bool within(TimePoint since, TimePoint now, double span) {
    const double elapsed = secondsBetween(since, now);
    return elapsed >= 0 && elapsed < span;
}

} // namespace

std::optional<TimePoint> newestReading(const std::string& key, const std::string& dir, MeterProvider provider,
                                       const std::vector<AccountMeter>& meters) {
    const auto own = std::find_if(meters.begin(), meters.end(), [&](const AccountMeter& meter) {
        return meter.provider == provider && meter.accountKey == key;
    });
    if (own != meters.end()) return own->fetchedAt;
    std::optional<TimePoint> newest;
    for (const AccountMeter& meter : meters) {
        if (meter.provider != provider || !meter.fetchedAt) continue;
        if (std::find(meter.environmentDirs.begin(), meter.environmentDirs.end(), dir) == meter.environmentDirs.end()) {
            continue;
        }
        if (!newest || *meter.fetchedAt > *newest) newest = meter.fetchedAt;
    }
    return newest;
}

bool isDue(const Candidate& candidate, const std::optional<History>& history, TimePoint now) {
    // Claude's own check of the running week is what a Claude ask refreshes; other readings do
    // not stand in for it.
    const bool readingCounts = candidate.kind == Kind::codex ||
                               (candidate.ownCheckWeekResetsAt && *candidate.ownCheckWeekResetsAt > now);
    if (readingCounts && candidate.newestReadingAt && within(*candidate.newestReadingAt, now, staleAfter)) return false;
    if (history && history->lastAskedAt && within(*history->lastAskedAt, now, spacing(*history))) return false;
    return true;
}

double spacing(const History& after) {
    if (after.longBackoff) return backoffLadder.back();
    if (after.failures <= 0) return minimumSpacing;
    const std::size_t step = static_cast<std::size_t>(std::min<std::int64_t>(after.failures, 3)) - 1;
    return std::max(minimumSpacing, backoffLadder[step]);
}

HistoryBook recording(Verdict verdict, const std::string& dir, TimePoint askedAt, HistoryBook in) {
    if (verdict == Verdict::cancelled) return in;
    History& history = in[dir];
    history.lastAskedAt = askedAt;
    history.failures = verdict == Verdict::fresh ? 0 : history.failures + 1;
    history.longBackoff = verdict == Verdict::retryMuchLater;
    return in;
}

} // namespace torvel::UsageAskPolicy
