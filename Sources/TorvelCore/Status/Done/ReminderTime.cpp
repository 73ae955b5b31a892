/*
 * Works out reminder moments by editing broken-down local time and having mktime turn it back into
 * an instant. Callers split a reference time with localtime_r, and localMoment applies the day
 * step, hour and minute. mktime normalises fields that are out of range, so a day or hour past the
 * end rolls over into the next month or day.
 */
#include "TorvelCore/Status/Done/ReminderTime.h"

#include <ctime>

namespace torvel::ReminderTime {

namespace {

std::optional<TimePoint> localMoment(std::tm day, int addDays, int hour, int minute) {
    day.tm_mday += addDays;
    day.tm_hour = hour;
    day.tm_min = minute;
    day.tm_sec = 0;
    // A negative flag has mktime work out whether daylight saving applies on the target day; the
    // reference day's own flag could shift the result by an hour across a change.
    day.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&day);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return TimePoint(std::chrono::seconds(seconds));
}

} // namespace

std::optional<TimePoint> resolve(int hour, int minute, int dayOffset, TimePoint after) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || dayOffset < 0 || dayOffset > furthestDayOffset) {
        return std::nullopt;
    }
    const std::time_t reference = std::chrono::system_clock::to_time_t(after);
    std::tm day{};
    if (!localtime_r(&reference, &day)) return std::nullopt;
    if (dayOffset > 0) {
        // Moving from noon keeps a day's step clear of daylight-saving edges.
        day.tm_hour = 12;
        return localMoment(day, dayOffset, hour, minute);
    }
    const auto today = localMoment(day, 0, hour, minute);
    // Strictly later: at 08:59:59 a request for 09:00 gives today, at 09:00:00 it gives tomorrow.
    if (today && *today > after) return today;
    return localMoment(day, 1, hour, minute);
}

TimePoint latest(TimePoint after) {
    const TimePoint fallback = after + std::chrono::seconds(604'800);
    const std::time_t reference = std::chrono::system_clock::to_time_t(after);
    std::tm day{};
    if (!localtime_r(&reference, &day)) return fallback;
    day.tm_hour = 12;
    // Midnight at the start of day 7 is the end of day 6: counted from a Monday, it is the first
    // moment of the next Monday.
    return localMoment(day, furthestDayOffset + 1, 0, 0).value_or(fallback);
}

bool isTomorrow(TimePoint date, TimePoint from) {
    const std::time_t a = std::chrono::system_clock::to_time_t(date);
    const std::time_t b = std::chrono::system_clock::to_time_t(from);
    std::tm dateDay{};
    std::tm fromDay{};
    // When either time cannot be split, the days count as different.
    if (!localtime_r(&a, &dateDay) || !localtime_r(&b, &fromDay)) return true;
    // The day of the year restarts each January, so without the year 1 January would match in two
    // different years.
    return dateDay.tm_year != fromDay.tm_year || dateDay.tm_yday != fromDay.tm_yday;
}

HourMinute nextFullHour(TimePoint after) {
    const std::time_t reference = std::chrono::system_clock::to_time_t(after);
    std::tm day{};
    if (localtime_r(&reference, &day)) {
        // The hour after this one; a skipped hour normalises to the next one that exists.
        if (const auto next = localMoment(day, 0, day.tm_hour + 1, 0)) {
            // The hour is read back because normalising can change it: at 23:40 the request is for
            // hour 24, which comes back as 0.
            const std::time_t seconds = std::chrono::system_clock::to_time_t(*next);
            std::tm found{};
            if (localtime_r(&seconds, &found)) return HourMinute{found.tm_hour, 0};
        }
    }
    const std::time_t later = std::chrono::system_clock::to_time_t(after + std::chrono::seconds(3'600));
    std::tm fallback{};
    localtime_r(&later, &fallback);
    return HourMinute{fallback.tm_hour, 0};
}

} // namespace torvel::ReminderTime
