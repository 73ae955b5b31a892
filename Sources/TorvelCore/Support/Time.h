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

// Seconds from `from` to `to` (negative when `to` is earlier).
inline double secondsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

// A moment before anything this system records (the platform's distant past: year 1).
inline TimePoint distantPast() {
    return timePointFromSecondsSince1970(-62135769600.0);
}

} // namespace torvel
