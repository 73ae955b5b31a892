/*
 * Boils an account's rate-limit readings down to one value, lays bridge caches over folder
 * signals, and ranks and trims finished meters. For the value, merge runs pick twice, the
 * seven-day window first, because that week's latest reset decides which readings may speak for
 * the five hours. Inside pick, candidates are filtered by reset, by source and against Claude
 * Code's cache, and choose settles the winner among the recent ones. Picks hold pointers into the
 * caller's readings, so that vector must stay unchanged while a merge runs. Trimming ranks by
 * tighter, which compares pressure, and then restores the input order.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageConstants.h"

#include <algorithm>

namespace torvel::AccountUsageReader {

namespace {

// Two values of one window whose resets lie closer than this are the same window.
constexpr double sameWindowSpan = 60;
// Subtracted from a five-hour window's reset this gives its start: a reset at 15:00 means the
// window began at 10:00.
constexpr double fiveHourSeconds = 18'000;

// One reading's value for the window being picked. The pointer is borrowed from the caller's
// readings, and pick always fills it, so choose dereferences it unchecked.
struct Candidate {
    RateWindow window;
    const UsageReading* reading = nullptr;
};

struct Pick {
    RateWindow window;
    // Every reading that passed the filters, not just the winner; merge takes source and plan from
    // the newest of them.
    std::vector<const UsageReading*> admitted;
    // Taken over all candidates before any filter, so it may stem from a reading that is not in
    // admitted.
    TimePoint latestReset{};
    // Set only when Claude Code's cache displaced a live winner; merge then reports this time
    // instead of the newest reading's.
    std::optional<TimePoint> protectedAt;
    std::optional<RateWindow> lapsedWeek;
};

// A reading without a source counts as not Codex.
bool codexSource(const UsageReading& reading) { return reading.source && isCodex(*reading.source); }

// Among the recent values the highest wins, then the later one.
std::optional<Candidate> choose(const std::vector<Candidate>& candidates) {
    if (candidates.empty()) return std::nullopt;
    // Age is measured against the newest candidate, not the clock, so a set of uniformly old
    // readings still yields a winner.
    TimePoint newest = candidates.front().reading->fetchedAt;
    for (const Candidate& candidate : candidates) newest = std::max(newest, candidate.reading->fetchedAt);
    std::optional<Candidate> best;
    for (const Candidate& candidate : candidates) {
        if (secondsBetween(candidate.reading->fetchedAt, newest) > AccountUsageConstants::staleAfter) continue;
        // Of two recent values, 55 % beats 40 % even if the 40 % was fetched later, since usage
        // within one window is taken to only grow. On a complete tie the earlier list entry stays.
        if (!best || candidate.window.usedPercentage > best->window.usedPercentage ||
            (candidate.window.usedPercentage == best->window.usedPercentage &&
             candidate.reading->fetchedAt > best->reading->fetchedAt)) {
            best = candidate;
        }
    }
    return best;
}

// The member pointer lets the same steps serve both windows. Gives nothing when no reading holds
// the chosen window.
std::optional<Pick> pick(const std::vector<const UsageReading*>& readings, TimePoint now,
                         std::optional<RateWindow> RateWindows::*which) {
    std::vector<Candidate> candidates;
    for (const UsageReading* reading : readings) {
        if (const std::optional<RateWindow>& window = reading->windows.*which) candidates.push_back({*window, reading});
    }
    if (candidates.empty()) return std::nullopt;
    TimePoint latestReset = candidates.front().window.resetsAt;
    for (const Candidate& candidate : candidates) latestReset = std::max(latestReset, candidate.window.resetsAt);

    std::vector<Candidate> admitted;
    for (const Candidate& candidate : candidates) {
        // With a latest reset of 15:00:00, one at 14:59:30 is 30 s away and stays; one at 14:59:00
        // is exactly 60 s away and drops, because the test is strict.
        if (secondsBetween(candidate.window.resetsAt, latestReset) < sameWindowSpan) admitted.push_back(candidate);
    }
    // A bridge reading of a running window is fresher than herdr's copy of it, whatever their times.
    const bool freshBridge = std::any_of(admitted.begin(), admitted.end(), [&](const Candidate& candidate) {
        const UsageReading& reading = *candidate.reading;
        // The five-hour window vouches for the bridge even while the week is being picked. A
        // bridge reading without a running one still counts if it was dated by activity and is
        // recent against now.
        return reading.source == LimitsSource::skerrowBridge &&
               ((reading.windows.fiveHour && reading.windows.fiveHour->resetsAt > now) ||
                (reading.datedByActivity && secondsBetween(reading.fetchedAt, now) <= AccountUsageConstants::staleAfter));
    });
    if (freshBridge) {
        // Cannot empty the list, because the bridge reading that triggered it stays.
        std::erase_if(admitted, [](const Candidate& candidate) { return candidate.reading->source == LimitsSource::herdr; });
    }

    // Gathered before outdated readings are removed, so even a reading whose value is overruled
    // below can supply the lapsed week.
    std::optional<RateWindow> lapsedWeek;
    for (const Candidate& candidate : admitted) {
        const std::optional<RateWindow>& week = candidate.reading->lapsedWeek;
        if (week && (!lapsedWeek || week->resetsAt > lapsedWeek->resetsAt)) lapsedWeek = week;
    }

    // This first choice still includes outdated readings; it serves only to find out whether the
    // cache changes the outcome.
    const std::optional<Candidate> first = choose(admitted);
    // Points into admitted, which therefore must not grow or shrink from here on.
    const Candidate* cache = nullptr;
    for (const Candidate& candidate : admitted) {
        if (candidate.reading->source == LimitsSource::claudeUsageCache &&
            (!cache || candidate.reading->fetchedAt > cache->reading->fetchedAt)) {
            cache = &candidate;
        }
    }
    // A live source that shows less than Claude Code's own cache taken in the same window is behind it.
    auto outdated = [&](const Candidate& candidate) {
        if (!cache) return false;
        const UsageReading& reading = *candidate.reading;
        if (reading.source != LimitsSource::herdr && reading.source != LimitsSource::skerrowBridge) return false;
        // An equal percentage is not behind, so a live source that agrees with the cache stays.
        if (candidate.window.usedPercentage >= cache->window.usedPercentage) return false;
        const std::optional<RateWindow>& five = reading.windows.fiveHour;
        // A live 30 % whose five hours reset at 15:00 began at 10:00. A cached 45 % fetched at
        // 11:00 falls inside that window and overrules it; one fetched at 09:30 predates the
        // window and proves nothing. Without a running five-hour window there is no start to
        // compare, and the higher cached value wins.
        return !five || five->resetsAt <= now || addingSeconds(five->resetsAt, -fiveHourSeconds) <= cache->reading->fetchedAt;
    };
    const bool firstOutdated = first && outdated(*first);
    std::vector<Candidate> remaining;
    for (const Candidate& candidate : admitted) {
        if (!outdated(candidate)) remaining.push_back(candidate);
    }
    const std::optional<Candidate> second = choose(remaining);
    // The cache's own reading is never outdated, and without a cache none is, so the filter above
    // cannot remove the last candidate.
    if (!second) return std::nullopt;

    Pick result;
    result.window = second->window;
    for (const Candidate& candidate : remaining) result.admitted.push_back(candidate.reading);
    result.latestReset = latestReset;
    // If both choices show the same percentage, the cache made no visible difference and the
    // normal dating applies.
    if (firstOutdated && cache && first->window.usedPercentage != second->window.usedPercentage) {
        result.protectedAt = cache->reading->fetchedAt;
    }
    result.lapsedWeek = lapsedWeek;
    return result;
}

} // namespace

std::optional<MergedValue> merge(const std::vector<UsageReading>& readings, std::optional<TimePoint> now) {
    if (readings.empty()) return std::nullopt;
    TimePoint at = readings.front().fetchedAt;
    for (const UsageReading& reading : readings) at = std::max(at, reading.fetchedAt);
    if (now) at = *now;

    std::vector<const UsageReading*> all;
    // Pointers avoid copying readings and let both picks refer to the same objects.
    for (const UsageReading& reading : readings) all.push_back(&reading);
    const std::optional<Pick> week = pick(all, at, &RateWindows::sevenDay);
    // A reading of an older week does not speak for this week's five hours.
    std::vector<const UsageReading*> forFive;
    for (const UsageReading* reading : all) {
        // Readings without a weekly window stay, as nothing ties them to another week. If no week
        // was picked, all of them stay.
        if (week && reading->windows.sevenDay &&
            secondsBetween(reading->windows.sevenDay->resetsAt, week->latestReset) >= sameWindowSpan) {
            continue;
        }
        forFive.push_back(reading);
    }
    const std::optional<Pick> five = pick(forFive, at, &RateWindows::fiveHour);

    RateWindows windows;
    if (five) windows.fiveHour = five->window;
    // A picked week comes first. Only without one does the lapsed week carried by the five-hour
    // readings stand in, so a five-hour value can still be shown beside it.
    windows.sevenDay = week ? std::optional<RateWindow>(week->window) : five ? five->lapsedWeek : std::nullopt;
    if (!windows.fiveHour && !windows.sevenDay) return std::nullopt;

    std::vector<const UsageReading*> contributing;
    // A reading that served both windows is listed twice, which is harmless because only the
    // newest is looked up.
    if (week) contributing.insert(contributing.end(), week->admitted.begin(), week->admitted.end());
    if (five) contributing.insert(contributing.end(), five->admitted.begin(), five->admitted.end());
    if (contributing.empty()) return std::nullopt;
    const UsageReading* newest = contributing.front();
    for (const UsageReading* reading : contributing) {
        if (reading->fetchedAt > newest->fetchedAt) newest = reading;
    }

    MergedValue merged;
    merged.windows = windows;
    std::optional<TimePoint> protectedAt;
    for (const std::optional<Pick>* chosen : {&week, &five}) {
        // If both windows were overruled, the earlier time wins: 10:20 and 10:05 give 10:05, so
        // neither value is shown as fresher than it is.
        if (*chosen && (*chosen)->protectedAt && (!protectedAt || *(*chosen)->protectedAt < *protectedAt)) {
            protectedAt = (*chosen)->protectedAt;
        }
    }
    // Time, source and plan describe the newest contributing reading, which need not be the one
    // that supplied either percentage; a protected time replaces only the time.
    merged.fetchedAt = protectedAt.value_or(newest->fetchedAt);
    merged.source = newest->source;
    merged.planRaw = newest->planRaw;
    // Idle needs a known week and no five-hour value. A reading from Claude Code's side is enough
    // by itself, while a Codex reading must say that its five hours lapsed.
    merged.fiveHourIdle = !five && week && std::any_of(forFive.begin(), forFive.end(), [](const UsageReading* reading) {
        return reading->fiveHourLapsed || !codexSource(*reading);
    });
    return merged;
}

std::vector<DirSignals> apply(const std::map<std::string, UsageBridgeCache::Reading>& orphanCaches,
                              std::vector<DirSignals> to) {
    if (orphanCaches.empty()) return to;
    for (DirSignals& signals : to) {
        // A signed-out folder takes nothing from a cache, which would otherwise bring limits back
        // to it.
        if (signals.identityState == ReadState::loggedOut) continue;
        const auto found = orphanCaches.find(signals.dir);
        if (found == orphanCaches.end()) continue;
        const UsageBridgeCache::Reading& cache = found->second;
        // Copied before the cache may overwrite them, because the reading built further down must
        // hold the folder's earlier value and not the bridge's.
        const std::optional<RateWindows> incomingWindows = signals.windows;
        const std::optional<TimePoint> incomingFetchedAt = signals.fetchedAt;
        const std::optional<LimitsSource> incomingSource = signals.limitsSource;

        // Only two known and different accounts rule the cache out; if either side names nobody,
        // it is accepted.
        const bool belongs = !(cache.accountUuid && signals.identity && *cache.accountUuid != signals.identity->accountUuid);
        // The cache must be strictly newer. A folder without a time counts as distant past, so
        // practically any dated cache replaces it.
        if (belongs && cache.fetchedAt > signals.fetchedAt.value_or(distantPast())) {
            signals.windows = cache.windows;
            signals.fetchedAt = cache.fetchedAt;
            signals.cacheState = ReadState::present;
            signals.limitsSource = LimitsSource::skerrowBridge;
        }
        const bool hasBridgeReading = std::any_of(signals.readings.begin(), signals.readings.end(), [](const UsageReading& r) {
            return r.source == LimitsSource::skerrowBridge;
        });
        // Bridge readings already in the list would otherwise be entered twice.
        if (hasBridgeReading) continue;
        // A folder with limits but no readings gets them as a reading first, so they compete with
        // the bridge's instead of being lost from the list.
        if (signals.readings.empty() && incomingWindows && incomingFetchedAt) {
            UsageReading own;
            own.dir = signals.dir;
            own.windows = *incomingWindows;
            own.fetchedAt = *incomingFetchedAt;
            own.source = incomingSource;
            signals.readings.push_back(std::move(own));
        }
        if (!cache.sessions.empty()) {
            // Sessions are added even if the cache belongs to another account, since each carries
            // its own account hint.
            for (const UsageBridgeCache::SessionReading& session : cache.sessions) {
                UsageReading reading;
                reading.dir = signals.dir;
                reading.windows = session.windows;
                reading.fetchedAt = session.fetchedAt;
                reading.source = LimitsSource::skerrowBridge;
                reading.sessionId = session.sessionId;
                reading.accountHint = session.accountUuid;
                reading.accountHeld = session.isHeldAcrossLogin();
                signals.readings.push_back(std::move(reading));
            }
        } else if (belongs) {
            // The folder-level value is used only when the cache lists no sessions, and then only
            // if its account fits the folder.
            UsageReading reading;
            reading.dir = signals.dir;
            reading.windows = cache.windows;
            reading.fetchedAt = cache.fetchedAt;
            reading.source = LimitsSource::skerrowBridge;
            reading.accountHint = cache.accountUuid;
            signals.readings.push_back(std::move(reading));
        }
    }
    return to;
}

std::vector<AccountMeter> withReadings(const std::vector<AccountMeter>& meters) {
    std::vector<AccountMeter> result;
    std::copy_if(meters.begin(), meters.end(), std::back_inserter(result),
                 [](const AccountMeter& meter) { return meter.fetchedAt.has_value(); });
    return result;
}

namespace {

double load(const std::optional<RateWindow>& window, TimePoint now) {
    // A window that resets exactly at now already counts as empty. Otherwise 45 gives 0.45 and 130
    // is clamped to 1.
    if (!window || window->resetsAt <= now) return 0;
    return static_cast<double>(std::clamp<std::int64_t>(window->usedPercentage, 0, 100)) / 100.0;
}

} // namespace

double pressure(const AccountMeter& meter, TimePoint now) {
    if (!meter.windows) return 0;
    return std::max(load(meter.windows->fiveHour, now), load(meter.windows->sevenDay, now));
}

bool tighter(const AccountMeter& meter, const AccountMeter& than, TimePoint now) {
    const double mine = pressure(meter, now);
    const double theirs = pressure(than, now);
    // Exact comparison works here because equal percentages pass through the same division. The
    // key then breaks ties, so the order does not depend on the input.
    if (mine != theirs) return mine > theirs;
    return meter.accountKey < than.accountKey;
}

std::vector<AccountMeter> capped(const std::vector<AccountMeter>& meters, std::size_t limit, TimePoint now) {
    if (limit >= meters.size()) return meters;
    std::vector<const AccountMeter*> ranked;
    for (const AccountMeter& meter : meters) ranked.push_back(&meter);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](const AccountMeter* a, const AccountMeter* b) { return tighter(*a, *b, now); });
    // Selecting by key and walking the input again restores the original order. The limit holds
    // only if account keys are unique, as meters sharing a key are kept or dropped together.
    std::set<std::string> kept;
    // The early return guarantees that limit is below the number of ranked meters; a limit of 0
    // yields an empty result.
    for (std::size_t index = 0; index < limit; ++index) kept.insert(ranked[index]->accountKey);
    std::vector<AccountMeter> result;
    for (const AccountMeter& meter : meters) {
        if (kept.contains(meter.accountKey)) result.push_back(meter);
    }
    return result;
}

} // namespace torvel::AccountUsageReader
