#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvel {

// A ticking schedule on a fixed grid: every whole multiple of the interval since 2001-01-01 00:00:00
// UTC. Everything that ticks on the same interval ticks at the same instants, whenever it started.
class CastClockSchedule {
public:
    static constexpr std::int64_t referenceDateSecondsSince1970 = 978'307'200;

    // An interval below 1 ms reads as 1 ms.
    explicit CastClockSchedule(int intervalMs);

    int intervalMs() const { return interval; }

    // The first grid instant at or after `start`.
    TimePoint firstEntry(TimePoint start) const;
    // The first grid instant strictly after `instant`.
    TimePoint entryAfter(TimePoint instant) const;
    // The first `count` entries from `start` on.
    std::vector<TimePoint> entries(TimePoint start, std::size_t count) const;

    static double secondsSinceReferenceDate(TimePoint instant);

    bool operator==(const CastClockSchedule&) const = default;

private:
    int interval;
};

} // namespace torvel
