#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>

// Reminder moments on the local calendar of the process's time zone.
namespace torvel::ReminderTime {

inline constexpr int furthestDayOffset = 6;

// Today's next hour:minute after `after` for day offset 0 (tomorrow's when it has passed); for a
// larger offset, that time on the day that many days after `after`'s day. None out of range.
std::optional<TimePoint> resolve(int hour, int minute, int dayOffset, TimePoint after);

// The latest due time a reminder may take: midnight at the end of the day `furthestDayOffset`
// days after `after`'s day; a week after `after` when the calendar cannot say.
TimePoint latest(TimePoint after);

// Whether `date` falls on another calendar day than `from`, earlier or later.
bool isTomorrow(TimePoint date, TimePoint from);

struct HourMinute {
    int hour = 0;  // 0 to 23
    int minute = 0;
    bool operator==(const HourMinute&) const = default;
};
// The hour of the next full hour after `after` (an exact full hour gives the one after it).
HourMinute nextFullHour(TimePoint after);

} // namespace torvel::ReminderTime
