#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <type_traits>

namespace torvel {

// The one time type of the core: wall-clock instants in microseconds, a range that holds every
// date ISO 8601 can write (years 0001 to 9999), so a stored date is written back as it was read.
// Spans are double seconds.
using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

// The one place that reads the system clock, in the time type.
struct WallClock {
    static TimePoint now() { return std::chrono::floor<TimePoint::duration>(std::chrono::system_clock::now()); }
};

// An instant as whole seconds since 1970 (rounded down) and the nanoseconds after them. Split on
// the count itself: turning the whole seconds back into nanoseconds overflows near the type's ends.
struct SecondsAndNanoseconds {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;  // 0 ..< 1e9
};

inline SecondsAndNanoseconds splitSinceEpoch(TimePoint t) {
    static_assert(std::is_same_v<TimePoint::period, std::micro>);
    constexpr std::int64_t perSecond = 1'000'000;
    const std::int64_t count = t.time_since_epoch().count();
    std::int64_t seconds = count / perSecond;
    std::int64_t microseconds = count % perSecond;
    if (microseconds < 0) {
        seconds -= 1;
        microseconds += perSecond;
    }
    return {seconds, microseconds * 1000};
}

// The instant `seconds` after 1970 plus `nanoseconds` (rounded down to the microsecond); one
// beyond what the count holds (some 292,000 years either way) saturates at the type's earliest or
// latest instant.
inline TimePoint saturatingTimePoint(std::int64_t seconds, std::int64_t nanoseconds = 0) {
    constexpr std::int64_t perSecond = 1'000'000;
    std::int64_t microseconds = nanoseconds / 1000;
    if (nanoseconds % 1000 < 0) microseconds -= 1;
    // Borrowing a second first keeps the earliest instants (whose whole seconds alone overflow) in reach.
    if (seconds < 0 && microseconds > 0) {
        seconds += 1;
        microseconds -= perSecond;
    }
    std::int64_t scaled = 0;
    std::int64_t count = 0;
    if (__builtin_mul_overflow(seconds, perSecond, &scaled) || __builtin_add_overflow(scaled, microseconds, &count)) {
        return seconds < 0 ? TimePoint::min() : TimePoint::max();
    }
    return TimePoint(TimePoint::duration(count));
}

// Whole seconds and the fraction are converted apart, so the result is the nearest double
// (a single conversion of the microsecond count loses the last bits of the fraction).
inline double secondsSince1970(TimePoint t) {
    const SecondsAndNanoseconds parts = splitSinceEpoch(t);
    return static_cast<double>(parts.seconds) + static_cast<double>(parts.nanoseconds) / 1e9;
}

inline TimePoint timePointFromSecondsSince1970(double seconds) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
}

inline TimePoint addingSeconds(TimePoint t, double seconds) {
    return t + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

// Seconds from `from` to `to` (negative when `to` is earlier). A span too long for the count
// (between the type's ends, say) is taken apart in seconds instead of overflowing.
inline double secondsBetween(TimePoint from, TimePoint to) {
    TimePoint::rep difference = 0;
    if (!__builtin_sub_overflow(to.time_since_epoch().count(), from.time_since_epoch().count(), &difference)) {
        return std::chrono::duration<double>(TimePoint::duration(difference)).count();
    }
    return secondsSince1970(to) - secondsSince1970(from);
}

// A moment before anything this system records: the start of year 1 (0001-01-01T00:00:00Z).
inline TimePoint distantPast() {
    return TimePoint(std::chrono::seconds(-62'135'596'800));
}

} // namespace torvel
