#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>

namespace torvel::ReminderTimePopover {

struct ClockTime {
    int hour = 0;  // 0 to 23
    int minute = 0;

    bool operator==(const ClockTime&) const = default;
};

// The typed hour and minute as a 24-hour time: each trimmed of spaces and tabs only and read as a
// signed decimal integer; `isPM` present on a 12-hour clock, whose hours run 1 to 12.
std::optional<ClockTime> clockTime(std::string_view hour, std::string_view minute, std::optional<bool> isPM);

// The reminder's moment, or none when the text does not read as a time of that day.
std::optional<TimePoint> instant(std::string_view hour, std::string_view minute, std::optional<bool> isPM, int dayOffset,
                                 TimePoint after);

// What the popover opens with: the next full hour after `now`, minute "00", today. On a 24-hour
// clock the hour is two digits; on a 12-hour clock it runs 1 to 12 and the afternoon sets `isPM`.
struct Seed {
    std::string hour;
    std::string minute = "00";
    bool isPM = false;
    int dayOffset = 0;

    bool operator==(const Seed&) const = default;
};
Seed seed(TimePoint now, bool twelveHourClock);

// The quiet tomorrow note: today is chosen, the typed time reads, and it has passed today, so the
// reminder would ring on the next day.
bool isTomorrow(std::string_view hour, std::string_view minute, std::optional<bool> isPM, int dayOffset, TimePoint now);

// The day menu's chosen entry: the offset when it names one of the `count` labels, else today.
int chosenDay(int dayOffset, int count);

} // namespace torvel::ReminderTimePopover
