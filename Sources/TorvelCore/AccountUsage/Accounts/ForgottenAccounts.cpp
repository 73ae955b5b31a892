/*
 * Hides forgotten accounts until they show signs of life, and finds held accounts whose meters
 * have gone away. Both verdicts run through one waiting step that remembers when each candidate
 * was first seen, so a brief flicker changes nothing. That step rebuilds its pending map from the
 * candidates of the current call, which means a call with no candidates still matters: it resets
 * the wait. The watch set is renewed from the pending unticks, so it should be refreshed after
 * those were judged.
 */
#include "TorvelCore/AccountUsage/Accounts/ForgottenAccounts.h"

#include "TorvelCore/AccountUsage/Model/AccountUsageConstants.h"

#include <algorithm>
#include <iterator>

namespace torvel {

namespace {

constexpr double fiveHours = 18'000;
constexpr double oneWeek = 604'800;

// A candidate waits from its first sighting until it has been one for `verdictSpacing`; a
// candidate missing from one call starts again later.
std::set<std::string> confirm(const std::set<std::string>& candidates, std::map<std::string, TimePoint>& pending,
                              TimePoint now) {
    // A candidate first seen at time t keeps t through later calls and is confirmed once `now` is
    // at least `verdictSpacing` past it. Confirmed ids are left out of the waiting map, so an id
    // that turns up again afterwards starts a new wait.
    std::set<std::string> confirmed;
    std::map<std::string, TimePoint> waiting;
    for (const std::string& id : candidates) {
        const auto known = pending.find(id);
        const TimePoint firstSeen = known == pending.end() ? now : known->second;
        if (secondsBetween(firstSeen, now) >= AccountUsageConstants::verdictSpacing) {
            confirmed.insert(id);
        } else {
            waiting.emplace(id, firstSeen);
        }
    }
    pending = std::move(waiting);
    return confirmed;
}

// A window starts at its reset time less its length, so this asks whether that start lies after
// `since` plus the tolerance. For five hours, a reset exactly 18,000 seconds past that point does
// not count; one second later does.
bool startedAfter(const std::optional<RateWindow>& window, double length, TimePoint since) {
    return window && secondsBetween(addingSeconds(since, AccountUsageConstants::clockSkewTolerance),
                                    window->resetsAt) > length;
}

std::set<std::string> minus(const std::set<std::string>& from, const std::set<std::string>& taken) {
    std::set<std::string> out;
    std::set_difference(from.begin(), from.end(), taken.begin(), taken.end(), std::inserter(out, out.end()));
    return out;
}

std::set<std::string> intersection(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

} // namespace

// Clearing the pending return makes a renewed forgetting wait the full spacing again, instead of
// inheriting an earlier sighting.
void ForgottenAccounts::forget(const std::string& id, TimePoint at) {
    entries[id] = at;
    watch.erase(id);
    pendingReturns.erase(id);
    pendingUnticks.erase(id);
}

bool ForgottenAccounts::prune(TimePoint now) {
    const std::size_t dropped = std::erase_if(entries, [&](const auto& entry) {
        return secondsBetween(entry.second, now) > AccountUsageConstants::forgottenRetention;
    });
    if (dropped == 0) return false;
    // A pending return means something only while its entry exists. Pending unticks do not depend
    // on entries and stay.
    std::erase_if(pendingReturns, [&](const auto& pending) { return !entries.contains(pending.first); });
    return true;
}

ForgottenAccounts::Sifted ForgottenAccounts::sift(const std::vector<AccountMeter>& meters,
                                                  const std::function<std::string(const AccountMeter&)>& id) const {
    Sifted sifted;
    for (const AccountMeter& meter : meters) {
        const auto entry = entries.find(id(meter));
        if (entry == entries.end()) {
            sifted.shown.push_back(meter);
        } else if (cameBack(meter, entry->second)) {
            // The meter is shown at once, but its entry stays until `confirmReturns` removes it,
            // so the same account can be reported as returning in several calls.
            sifted.shown.push_back(meter);
            sifted.returning.push_back(meter);
        }
    }
    return sifted;
}

bool ForgottenAccounts::cameBack(const AccountMeter& meter, TimePoint since) {
    // A meter that was fetched but is signed in nowhere does not pass here; its windows can still
    // prove a return.
    if (meter.fetchedAt && !meter.signedInNowhere) return true;
    if (!meter.windows) return false;
    // The windows' own lengths are not trusted here: a five-hour and a seven-day window always.
    return startedAfter(meter.windows->fiveHour, fiveHours, since) || startedAfter(meter.windows->sevenDay, oneWeek, since);
}

std::set<std::string> ForgottenAccounts::confirmReturns(const std::set<std::string>& ids, TimePoint now) {
    std::set<std::string> candidates;
    for (const std::string& id : ids) {
        if (entries.contains(id)) candidates.insert(id);
    }
    // This runs even when `candidates` is empty, which drops the waits of ids no longer seen
    // returning.
    std::set<std::string> confirmed = confirm(candidates, pendingReturns, now);
    for (const std::string& id : confirmed) entries.erase(id);
    return confirmed;
}

std::set<std::string> ForgottenAccounts::confirmUnticks(const std::set<std::string>& held,
                                                        const std::set<std::string>& produced,
                                                        const std::set<std::string>& expired, TimePoint now) {
    // Only a watched id counts as gone for lack of a meter, whereas an expired one counts without
    // being watched. With watch {a, b}, produced {b}, expired {c} and held {a, c}, the candidates
    // are a and c.
    std::set<std::string> gone = minus(watch, produced);
    gone.insert(expired.begin(), expired.end());
    return confirm(intersection(held, gone), pendingUnticks, now);
}

bool ForgottenAccounts::rewatch(const std::set<std::string>& former, const std::set<std::string>& present,
                                const std::set<std::string>& held) {
    std::set<std::string> watched = minus(watch, present);
    watched.insert(former.begin(), former.end());
    // An expired id may be pending without being watched. Watching it keeps it a candidate in the
    // next call, where it may no longer be listed as expired, so its wait can run to the end.
    for (const auto& pending : pendingUnticks) watched.insert(pending.first);
    std::set<std::string> next = intersection(held, watched);
    if (next == watch) return false;
    watch = std::move(next);
    return true;
}

bool ForgottenAccounts::remove(const std::set<std::string>& ids) {
    bool changed = false;
    for (const std::string& id : ids) {
        // `|=` evaluates the erase for every id, even after one has already changed something.
        changed |= entries.erase(id) > 0;
        pendingReturns.erase(id);
    }
    return changed;
}

} // namespace torvel
