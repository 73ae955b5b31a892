#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <string>

namespace torvel {

// What a successful jump took off a card whose reminder had rung, kept for a short while so a
// failure of that jump noticed later can put the reminder back. `owner` is the jump attempt the
// clearing belongs to.
struct ReminderRollback {
    static constexpr double lifetimeSeconds = 30;

    TimePoint dueAt;
    TimePoint firedAt;
    TimePoint clearedAt;
    std::uint64_t owner = 0;

    bool operator==(const ReminderRollback&) const = default;

    // Younger than the lifetime at `now`; a record whose age cannot be told is not kept.
    bool keptAt(TimePoint now) const;

    // Drops the records that are no longer kept at `now`.
    static void prune(std::map<std::string, ReminderRollback>& records, TimePoint now);
};

} // namespace torvel
