/*
 * Keeps one roster with the time it was stored and hands out copies under a lock until it expires.
 */
#include "TorvelCore/Jump/HerdrRosterCache.h"

namespace torvel {

HerdrRosterCache& HerdrRosterCache::shared() {
    static HerdrRosterCache cache;
    return cache;
}

std::optional<HerdrRoster> HerdrRosterCache::fresh() const {
    const TimePoint instant = now();
    std::lock_guard guard(lock);
    // The comparison is strict: with a ttl of 2, an age of 1.9 seconds passes and 2.0 does not.
    if (!cached || !(ttl > secondsBetween(cached->at, instant))) return std::nullopt;
    return cached->roster;
}

void HerdrRosterCache::store(HerdrRoster roster) {
    const TimePoint instant = now();
    std::lock_guard guard(lock);
    cached = Entry{std::move(roster), instant};
}

void HerdrRosterCache::invalidate() {
    std::lock_guard guard(lock);
    cached.reset();
}

} // namespace torvel
