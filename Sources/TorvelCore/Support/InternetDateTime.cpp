/*
 * Reads a timestamp in three pieces: a fixed 19-character date and time, an optional fraction, and
 * a zone. The tail is checked first, then the front part goes to the ISO8601 reader, which
 * validates the date, and the zone offset is taken off the result.
 */
#include "TorvelCore/Support/InternetDateTime.h"

#include "TorvelCore/Support/ISO8601.h"

#include <cstdint>
#include <string>

namespace torvel::InternetDateTime {

namespace {

bool twoDigits(std::string_view text, std::size_t at, int& out) {
    if (at + 2 > text.size()) return false;
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    out = (a - '0') * 10 + (b - '0');
    return true;
}

} // namespace

std::optional<TimePoint> parse(std::string_view text, bool fractionalSeconds) {
    constexpr std::size_t wholeLength = 19;  // "YYYY-MM-DDTHH:MM:SS"
    if (text.size() <= wholeLength) return std::nullopt;
    std::size_t at = wholeLength;
    std::int64_t nanoseconds = 0;
    if (text[at] == '.') {
        if (!fractionalSeconds) return std::nullopt;
        ++at;
        const std::size_t first = at;
        // The first digit is worth 100,000,000 nanoseconds, so ".123" gives 123,000,000. After
        // nine digits the scale is 0, and further digits are accepted but add nothing.
        std::int64_t scale = 100'000'000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            nanoseconds += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) return std::nullopt;
    } else if (fractionalSeconds) {
        return std::nullopt;
    }
    if (at >= text.size()) return std::nullopt;
    std::int64_t offsetSeconds = 0;
    if (text[at] == 'Z') {
        if (at + 1 != text.size()) return std::nullopt;
    } else if (text[at] == '+' || text[at] == '-') {
        int hours = 0, minutes = 0;
        // The size test comes first: it makes the reads up to `at + 5` valid and refuses text
        // after the offset.
        if (text.size() != at + 6 || !twoDigits(text, at + 1, hours) || text[at + 3] != ':' ||
            !twoDigits(text, at + 4, minutes) || hours > 23 || minutes > 59) {
            return std::nullopt;
        }
        offsetSeconds = (hours * 3'600 + minutes * 60) * (text[at] == '+' ? 1 : -1);
    } else {
        return std::nullopt;
    }
    // The "Z" only completes the 20-character form; the seconds are still local time here.
    const std::optional<std::int64_t> local =
        ISO8601::parseSecondsSince1970(std::string(text.substr(0, wholeLength)).append("Z"));
    if (!local) return std::nullopt;
    // Local time runs ahead of UTC by the offset, so 10:05 at +01:00 becomes 09:05.
    return saturatingTimePoint(*local - offsetSeconds, nanoseconds);
}

} // namespace torvel::InternetDateTime
