#pragma once

#include <chrono>

namespace torvel {

// The one time type of the core: wall-clock instants. Spans are double seconds.
using TimePoint = std::chrono::system_clock::time_point;

// Whole seconds and the fraction are converted apart, so the result is the nearest double
// (a single conversion of the nanosecond count loses the last bits of the fraction).
inline double secondsSince1970(TimePoint t) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch());
    const auto fraction = t.time_since_epoch() - whole;
    return static_cast<double>(whole.count()) + std::chrono::duration<double>(fraction).count();
}

inline TimePoint timePointFromSecondsSince1970(double seconds) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
}

inline TimePoint addingSeconds(TimePoint t, double seconds) {
    return t + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

// Seconds from `from` to `to` (negative when `to` is earlier). A span too long for the nanosecond
// count (from the distant past, say) is taken apart in seconds instead of overflowing.
inline double secondsBetween(TimePoint from, TimePoint to) {
    TimePoint::rep difference = 0;
    if (!__builtin_sub_overflow(to.time_since_epoch().count(), from.time_since_epoch().count(), &difference)) {
        return std::chrono::duration<double>(TimePoint::duration(difference)).count();
    }
    return secondsSince1970(to) - secondsSince1970(from);
}

// A moment before anything this system records. The platform's distant past (year 1) lies beyond
// what a nanosecond count can hold, so it is the earliest instant the type has (year 1677).
inline TimePoint distantPast() {
    return TimePoint::min();
}

} // namespace torvel
