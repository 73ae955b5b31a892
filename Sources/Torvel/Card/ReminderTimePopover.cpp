/*
 * Reads the hour and minute typed into the popover, turns them into a due moment, and supplies the
 * values it opens with. Typed text goes through one chain: a plain integer, then a range-checked
 * 24-hour time, then a moment on the chosen day. A failure at one step ends the chain with none.
 * The tomorrow note runs the same chain, so it judges the moment a reminder would get.
 */
#include "Torvel/Card/ReminderTimePopover.h"

#include "TorvelCore/Status/Done/ReminderTime.h"
#include "TorvelCore/Text/Text.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <cstdint>
#include <string>

namespace torvel::ReminderTimePopover {

namespace {

std::optional<std::int64_t> integer(std::string_view typed) {
    std::string text = Text::trimmedSpacesAndTabs(typed);
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    // Stripped by hand because `from_chars` accepts no plus sign.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits too many for 64 bits end here as none instead of wrapping.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<ClockTime> clockTime(std::string_view hour, std::string_view minute, std::optional<bool> isPM) {
    const auto h = integer(hour);
    const auto m = integer(minute);
    if (!h || !m) return std::nullopt;
    std::int64_t hour24 = *h;
    if (isPM) {
        if (*h < 1 || *h > 12) return std::nullopt;
        // Twelve becomes 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 12 and 1 PM is
        // 13.
        hour24 = (*h == 12 ? 0 : *h) + (*isPM ? 12 : 0);
    }
    if (hour24 < 0 || hour24 > 23 || *m < 0 || *m > 59) return std::nullopt;
    return ClockTime{static_cast<int>(hour24), static_cast<int>(*m)};
}

std::optional<TimePoint> instant(std::string_view hour, std::string_view minute, std::optional<bool> isPM, int dayOffset,
                                 TimePoint after) {
    const auto time = clockTime(hour, minute, isPM);
    if (!time) return std::nullopt;
    return ReminderTime::resolve(time->hour, time->minute, dayOffset, after);
}

bool isTomorrow(std::string_view hour, std::string_view minute, std::optional<bool> isPM, int dayOffset, TimePoint now) {
    if (dayOffset != 0) return false;
    const auto due = instant(hour, minute, isPM, 0, now);
    return due && ReminderTime::isTomorrow(*due, now);
}

Seed seed(TimePoint now, bool twelveHourClock) {
    const int next = ReminderTime::nextFullHour(now).hour;
    Seed out;
    if (!twelveHourClock) {
        // Room for two digits and the terminator; the hour is at most 23.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02d", next);
        out.hour = digits;
        return out;
    }
    // Hours 0 and 12 both read as 12, and 13 reads as 1.
    out.hour = std::to_string(next % 12 == 0 ? 12 : next % 12);
    out.isPM = next >= 12;
    return out;
}

int chosenDay(int dayOffset, int count) { return dayOffset >= 0 && dayOffset < count ? dayOffset : 0; }

} // namespace torvel::ReminderTimePopover
