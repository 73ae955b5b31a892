/*
 * Converts between time points and the 20-character UTC text form. Writing splits an instant into
 * seconds and nanoseconds, limits the seconds to what four year digits can show, and prints the
 * calendar fields. Reading checks the punctuation first, then the digits, then the ranges, and
 * only then counts days, so each step can rely on the one before.
 */
#include "TorvelCore/Support/ISO8601.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace torvel::ISO8601 {

namespace {

std::string formatted(TimePoint t, bool milliseconds) {
    const SecondsAndNanoseconds split = splitSinceEpoch(t);
    // A year outside 0 to 9999 would not print as four digits, and the reader, which wants exactly
    // 20 characters, would refuse the text.
    const std::int64_t seconds = std::clamp(split.seconds, firstWritableSecond, lastWritableSecond);
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", parts.tm_year + 1900,
                                     parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    std::string text(buffer, static_cast<std::size_t>(length));
    if (milliseconds) {
        // An instant clamped to an edge takes that edge's first or last millisecond.
        const std::int64_t millis = seconds != split.seconds ? (seconds < split.seconds ? 999 : 0)
                                                             : split.nanoseconds / 1'000'000;
        std::snprintf(buffer, sizeof buffer, ".%03d", static_cast<int>(millis));
        text += buffer;
    }
    text += 'Z';
    return text;
}

// Takes digits alone, so a sign or a space fails where a library number reader might accept it.
// `out` is written only on success.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

} // namespace

std::string format(TimePoint t) { return formatted(t, false); }

std::string formatWithMilliseconds(TimePoint t) { return formatted(t, true); }

std::optional<std::int64_t> parseSecondsSince1970(std::string_view text) {
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    int year, month, day, hour, minute, second;
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day) ||
        !digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // Second 60, a leap second, is let through: 23:59:60 adds up to the same count as 00:00:00 of
    // the next day.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // The range check lets 30 February pass; the calendar check refuses it.
    if (!date.ok()) return std::nullopt;
    // Days count in 32 bits and years stop at 9999: these seconds fit 64 bits with room to spare.
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    // For 1970-01-02T01:01:01Z this is 86,400 + 3,600 + 60 + 1 = 90,061.
    return days * 86'400 + hour * 3'600 + minute * 60 + second;
}

std::optional<TimePoint> parse(std::string_view text) {
    const std::optional<std::int64_t> seconds = parseSecondsSince1970(text);
    if (!seconds) return std::nullopt;
    return saturatingTimePoint(*seconds);
}

} // namespace torvel::ISO8601
