#include "TorvelCore/Status/Done/ReminderTime.h"

#include <ctime>

namespace torvel::ReminderTime {

namespace {

std::optional<TimePoint> localMoment(std::tm day, int addDays, int hour, int minute) {
    day.tm_mday += addDays;
    day.tm_hour = hour;
    day.tm_min = minute;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&day);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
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
    if (today && *today > after) return today;
    return localMoment(day, 1, hour, minute);
}

TimePoint latest(TimePoint after) {
    const TimePoint fallback = after + std::chrono::seconds(604'800);
    const std::time_t reference = std::chrono::system_clock::to_time_t(after);
    std::tm day{};
    if (!localtime_r(&reference, &day)) return fallback;
    day.tm_hour = 12;
    return localMoment(day, furthestDayOffset + 1, 0, 0).value_or(fallback);
}

} // namespace torvel::ReminderTime
