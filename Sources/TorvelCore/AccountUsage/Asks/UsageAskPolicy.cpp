/*
 * Picks the next environment to ask for usage and works out how long each one must wait. The two
 * candidate builders turn folder signals and meters into candidates, `nextAsk` reduces these to
 * one per account and takes the due one with the oldest reading, and `recording` returns the
 * history that the caller passes to the next `nextAsk`. Waiting rests on two independent checks in
 * `isDue`: the age of the newest reading and the time since the last ask.
 */
#include "TorvelCore/AccountUsage/Asks/UsageAskPolicy.h"

#include "TorvelCore/AccountUsage/Model/UsageNumbers.h"
#include "TorvelCore/AccountUsage/Readers/EnvironmentName.h"

#include <algorithm>
#include <tuple>

namespace torvel::UsageAskPolicy {

namespace {

// Within [0, span) seconds of `since`; a date after `now` never is.
bool within(TimePoint since, TimePoint now, double span) {
    const double elapsed = secondsBetween(since, now);
    return elapsed >= 0 && elapsed < span;
}

// A weekly reset in whole minutes since 1970, halves away from zero.
std::optional<std::int64_t> weekMinute(TimePoint resetsAt) {
    // Minutes let resets that differ by seconds match: 119 s and 121 s both give 2.
    return UsageNumbers::rounded(secondsSince1970(resetsAt) / 60.0);
}

} // namespace

std::vector<Candidate> claudeCandidates(const std::vector<AccountUsageReader::DirSignals>& signals,
                                        const std::vector<AccountMeter>& meters, const FolderTest& askable) {
    using AccountUsageReader::ReadState;
    // Collected in a pass of its own, because an account's check may sit in a signal that comes
    // after its candidate. Folders with usage checks off still contribute. The pointers refer into
    // `signals`, which must outlive them.
    std::vector<const AccountUsageReader::UsageReading*> ownChecks;
    for (const AccountUsageReader::DirSignals& signal : signals) {
        if (signal.provider != MeterProvider::claude || signal.identityState == ReadState::loggedOut) continue;
        for (const AccountUsageReader::UsageReading& reading : signal.readings) {
            if (reading.source == LimitsSource::claudeUsageCache) ownChecks.push_back(&reading);
        }
    }
    std::vector<Candidate> candidates;
    for (const AccountUsageReader::DirSignals& signal : signals) {
        if (signal.provider != MeterProvider::claude || signal.identityState != ReadState::present ||
            signal.usageChecksOff || !signal.identity || signal.identity->accountUuid.empty() || !askable(signal.dir)) {
            continue;
        }
        const std::string& account = signal.identity->accountUuid;
        // Stays empty when the account has no meter with a weekly window. No own check can match
        // then, so `ownWeek` stays empty and `isDue` lets no reading hold the candidate back.
        std::optional<std::int64_t> minute;
        const auto meter = std::find_if(meters.begin(), meters.end(), [&](const AccountMeter& candidate) {
            return candidate.provider == MeterProvider::claude && candidate.accountKey == account;
        });
        if (meter != meters.end() && meter->windows && meter->windows->sevenDay) {
            minute = weekMinute(meter->windows->sevenDay->resetsAt);
        }
        std::optional<TimePoint> ownWeek;
        for (const AccountUsageReader::UsageReading* check : ownChecks) {
            if (!minute || check->accountHint != account || !check->windows.sevenDay) continue;
            const TimePoint resetsAt = check->windows.sevenDay->resetsAt;
            // Among the checks that fall in the meter's reset minute, the latest exact reset is
            // kept.
            if (weekMinute(resetsAt) == minute && (!ownWeek || resetsAt > *ownWeek)) ownWeek = resetsAt;
        }
        candidates.push_back(Candidate{Kind::claude, signal.dir, account,
                                       newestReading(account, signal.dir, MeterProvider::claude, meters), ownWeek});
    }
    return candidates;
}

std::vector<Candidate> codexCandidates(const std::vector<AccountUsageReader::DirSignals>& signals,
                                       const std::vector<AccountMeter>& meters, const FolderTest& eligible) {
    std::vector<Candidate> candidates;
    for (const AccountUsageReader::DirSignals& signal : signals) {
        if (signal.provider != MeterProvider::codex || !signal.codexAccount || !eligible(signal.dir)) continue;
        candidates.push_back(Candidate{Kind::codex, signal.dir, signal.codexAccount,
                                       newestReading(*signal.codexAccount, signal.dir, MeterProvider::codex, meters),
                                       std::nullopt});
    }
    return candidates;
}

std::optional<Candidate> nextAsk(const std::vector<Candidate>& candidates, const HistoryBook& history, bool visible,
                                 bool showUsageStats, bool refreshIdle, bool inFlight, bool claudeCircuitBroken,
                                 TimePoint now) {
    if (!visible || !showUsageStats || !refreshIdle || inFlight) return std::nullopt;
    std::vector<std::string> dirs;
    for (const Candidate& candidate : candidates) dirs.push_back(candidate.dir);
    std::map<std::string, std::size_t> rank;
    // `emplace` ignores a folder that is already ranked, so duplicates keep their first position.
    for (const std::string& dir : EnvironmentName::ordered(dirs)) rank.emplace(dir, rank.size());

    // One environment per account: the first in environment order.
    std::vector<Candidate> perAccount;
    std::map<std::string, std::size_t> slotOf;
    for (const Candidate& candidate : candidates) {
        if (claudeCircuitBroken && candidate.kind == Kind::claude) continue;
        // The kind prefix keeps a Claude and a Codex account with the same key apart; a candidate
        // without an account is keyed by its folder.
        const std::string key = std::string(rawValue(candidate.kind)) + ":" + candidate.accountKey();
        const auto [slot, isNew] = slotOf.emplace(key, perAccount.size());
        if (isNew) {
            perAccount.push_back(candidate);
        } else if (rank[candidate.dir] < rank[perAccount[slot->second].dir]) {
            // Overwriting in place keeps the indexes held in `slotOf` valid.
            perAccount[slot->second] = candidate;
        }
    }

    std::optional<Candidate> best;
    const auto order = [&](const Candidate& candidate) {
        // An environment without a reading comes first.
        const TimePoint newest = candidate.newestReadingAt.value_or(TimePoint::min());
        // Compared left to right: the oldest reading first, then Claude before Codex, then
        // environment order. The folder itself settles equal ranks.
        return std::make_tuple(newest, candidate.kind == Kind::claude ? 0 : 1, rank[candidate.dir], candidate.dir);
    };
    for (const Candidate& candidate : perAccount) {
        const auto entry = history.find(candidate.dir);
        const std::optional<History> past = entry == history.end() ? std::nullopt : std::optional<History>(entry->second);
        // The choice per account is already made, so when that environment is not due, the
        // account's other environments are not tried instead.
        if (!isDue(candidate, past, now)) continue;
        if (!best || order(candidate) < order(*best)) best = candidate;
    }
    return best;
}

std::optional<TimePoint> newestReading(const std::string& key, const std::string& dir, MeterProvider provider,
                                       const std::vector<AccountMeter>& meters) {
    const auto own = std::find_if(meters.begin(), meters.end(), [&](const AccountMeter& meter) {
        return meter.provider == provider && meter.accountKey == key;
    });
    // The account's own meter decides even without a fetch time; none is returned then rather than
    // another meter's date.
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
    // The wait runs from the start of the last ask, not its end, and applies even when there is no
    // reading at all.
    if (history && history->lastAskedAt && within(*history->lastAskedAt, now, spacing(*history))) return false;
    return true;
}

double spacing(const History& after) {
    // Takes precedence over the failure count, so a single much-later verdict already waits 3600
    // seconds.
    if (after.longBackoff) return backoffLadder.back();
    if (after.failures <= 0) return minimumSpacing;
    // One failure gives index 0 and 900 s, two give 1800 s, and five are capped at three for index
    // 2 and 3600 s. The earlier return keeps the count at 1 or more, so the subtraction cannot
    // wrap.
    const std::size_t step = static_cast<std::size_t>(std::min<std::int64_t>(after.failures, 3)) - 1;
    return std::max(minimumSpacing, backoffLadder[step]);
}

HistoryBook recording(Verdict verdict, const std::string& dir, TimePoint askedAt, HistoryBook in) {
    if (verdict == Verdict::cancelled) return in;
    // Creates an empty history for a folder asked for the first time, which is why the cancelled
    // case has to return before this.
    History& history = in[dir];
    history.lastAskedAt = askedAt;
    history.failures = verdict == Verdict::fresh ? 0 : history.failures + 1;
    // Set anew by each recorded verdict, so a later plain retry leaves the long wait and returns
    // to the ladder with the failures counted so far.
    history.longBackoff = verdict == Verdict::retryMuchLater;
    return in;
}

} // namespace torvel::UsageAskPolicy
