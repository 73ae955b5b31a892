#pragma once

#include "TorvelCore/Jump/HerdrRoster.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <memory>
#include <mutex>
#include <optional>

namespace torvel {

// The last herdr roster, fresh for `ttl` seconds after it was stored. Guarded by a lock: the one
// process-wide cache is shared by jumps that may run on different threads.
class HerdrRosterCache {
public:
    static constexpr double defaultTTL = 2;

    explicit HerdrRosterCache(double ttl = defaultTTL, TorvelClock now = TorvelClock::system())
        : ttl(ttl), now(std::move(now)) {}

    // The process-wide cache jumps share.
    static HerdrRosterCache& shared();

    // The stored roster while younger than `ttl` (a clock that went back counts as fresh).
    std::optional<HerdrRoster> fresh() const;
    void store(HerdrRoster roster);
    void invalidate();

    const double ttl;

private:
    struct Entry {
        HerdrRoster roster;
        TimePoint at;
    };

    TorvelClock now;
    mutable std::mutex lock;
    std::optional<Entry> cached;
};

} // namespace torvel
