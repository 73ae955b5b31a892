#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>

// Reminder moments on the local calendar of the process's time zone.
namespace torvel::ReminderTime {

inline constexpr int furthestDayOffset = 6;

// Today's next hour:minute after `after` for day offset 0 (tomorrow's when it has passed); for a
// larger offset, that time on the day that many days after `after`'s day. None out of range.
std::optional<TimePoint> resolve(int hour, int minute, int dayOffset, TimePoint after);

} // namespace torvel::ReminderTime
