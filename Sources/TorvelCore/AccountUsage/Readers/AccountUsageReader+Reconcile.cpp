/*
 * Repairs each freshly read folder with what the previous refresh knew about it. reconcile pairs
 * the two by folder key, and reconciled starts from the fresh signals and puts back only what a
 * torn or older read has lost. The order of its steps matters: takeLimits may replace the whole
 * list of readings, so Claude Code's cached value and the older herdr values are put right after
 * it, on the list that remains.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageConstants.h"

#include <algorithm>
#include <unordered_map>

namespace torvel::AccountUsageReader {

namespace {

const UsageReading* firstOf(const std::vector<UsageReading>& readings, LimitsSource source) {
    const auto found = std::find_if(readings.begin(), readings.end(),
                                    [&](const UsageReading& reading) { return reading.source == source; });
    return found == readings.end() ? nullptr : &*found;
}

// Readings move together with the limits so that the two never describe different refreshes. The
// cache state is left to the caller.
void takeLimits(DirSignals& result, const DirSignals& previous) {
    result.windows = previous.windows;
    result.fetchedAt = previous.fetchedAt;
    result.limitsSource = previous.limitsSource;
    result.readings = previous.readings;
}

DirSignals reconciled(const DirSignals& fresh, const DirSignals& previous, std::optional<TimePoint> now) {
    DirSignals result = fresh;
    const bool freshTorn = fresh.identityState == ReadState::unreadable;
    const bool previousSignedOut = previous.identityState == ReadState::loggedOut;

    if (freshTorn && previous.identity) result.identity = previous.identity;
    // An unsettled verdict says nothing new, so the last one stays along with its settled flag.
    if (!fresh.usageChecksSettled) {
        result.usageChecksOff = previous.usageChecksOff;
        result.usageChecksSettled = previous.usageChecksSettled;
    }
    // A file torn after a sign-out must not make the folder look signed in again.
    if (freshTorn && previousSignedOut) result.identityState = ReadState::loggedOut;
    // The cache state stays unreadable here, although the earlier limits are shown. After a
    // sign-out they are not brought back.
    if (fresh.cacheState == ReadState::unreadable && !previousSignedOut && previous.windows) takeLimits(result, previous);

    // Limits never go back in time, unless the previous time lies in the future (the clock was set back).
    const bool skewed = now && secondsBetween(*now, previous.fetchedAt.value_or(distantPast())) >
                                   AccountUsageConstants::clockSkewTolerance;
    // With 12:05 known, a fresh value from 12:00 is discarded. Limits that were read but carry no
    // time lose as well, because their age cannot be compared.
    if (!previousSignedOut && !skewed && previous.fetchedAt && previous.windows &&
        ((!result.fetchedAt && result.cacheState == ReadState::present) ||
         (result.fetchedAt && *result.fetchedAt < *previous.fetchedAt))) {
        takeLimits(result, previous);
        result.cacheState = ReadState::present;
    }

    // Claude Code's cached utilisation is carried only while the account file is unreadable.
    const UsageReading* freshCache = firstOf(fresh.readings, LimitsSource::claudeUsageCache);
    const UsageReading* previousCache = firstOf(previous.readings, LimitsSource::claudeUsageCache);
    const std::optional<UsageReading> front = freshCache      ? std::optional<UsageReading>(*freshCache)
                                              : freshTorn && previousCache ? std::optional<UsageReading>(*previousCache)
                                                                           : std::nullopt;
    // takeLimits may have brought in the previous cached value, so all of them are removed before
    // the one chosen above goes to the front.
    std::erase_if(result.readings, [](const UsageReading& reading) { return reading.source == LimitsSource::claudeUsageCache; });
    if (front) result.readings.insert(result.readings.begin(), *front);

    // herdr keeps one file for every session: an older value overwritten by another account's stays a while.
    std::optional<TimePoint> reference;
    // The newest reading serves as the clock for ageing herdr values, with the folder's own time
    // as a substitute. If neither exists, age cannot be judged and nothing is carried over.
    for (const UsageReading& reading : result.readings) {
        if (!reference || reading.fetchedAt > *reference) reference = reading.fetchedAt;
    }
    if (result.readings.empty()) reference = result.fetchedAt;
    if (!reference) return result;
    std::vector<RateWindows> seen;
    for (const UsageReading& reading : result.readings) {
        if (reading.source == LimitsSource::herdr) seen.push_back(reading.windows);
    }
    for (const UsageReading& reading : previous.readings) {
        if (reading.source != LimitsSource::herdr) continue;
        // Compared by windows alone, without the time, so the same herdr value read again is not
        // kept twice.
        if (std::find(seen.begin(), seen.end(), reading.windows) != seen.end()) continue;
        // A carried value has to pass this test on each refresh, so it drops out once newer
        // readings have moved far enough ahead.
        if (secondsBetween(reading.fetchedAt, *reference) <= AccountUsageConstants::staleAfter) {
            result.readings.push_back(reading);
            seen.push_back(reading.windows);
        }
    }
    return result;
}

} // namespace

std::vector<DirSignals> reconcile(const std::vector<DirSignals>& fresh, const std::vector<DirSignals>& previous,
                                  std::optional<TimePoint> now) {
    std::unordered_map<std::string, const DirSignals*> previousByDir;
    // If a folder occurs twice among the previous signals, the last one counts. The pointers refer
    // to the caller's vector.
    for (const DirSignals& signals : previous) previousByDir[signals.dir] = &signals;
    std::vector<DirSignals> result;
    result.reserve(fresh.size());
    for (const DirSignals& signals : fresh) {
        const auto found = previousByDir.find(signals.dir);
        // A new folder has nothing to be merged with, and a signed-out one is taken as read, so
        // the former account's limits vanish at once.
        if (found == previousByDir.end() || signals.identityState == ReadState::loggedOut) {
            result.push_back(signals);
        } else {
            result.push_back(reconciled(signals, *found->second, now));
        }
    }
    return result;
}

} // namespace torvel::AccountUsageReader
