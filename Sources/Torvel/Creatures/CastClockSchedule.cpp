/*
 * Computes tick instants as whole multiples of an interval counted from a fixed reference date.
 * All arithmetic is done in integer clock ticks, and both lookups round down to the grid before
 * stepping forward.
 */
#include "Torvel/Creatures/CastClockSchedule.h"

#include <algorithm>
#include <chrono>

namespace torvel {

namespace {

using Ticks = TimePoint::duration;

constexpr TimePoint referenceDate =
    TimePoint(std::chrono::duration_cast<Ticks>(std::chrono::seconds(CastClockSchedule::referenceDateSecondsSince1970)));

// Whole clock ticks, so grid instants are exact and two schedules never disagree by rounding.
Ticks::rep floorToGrid(Ticks::rep value, Ticks::rep step) {
    // Integer division truncates toward zero, so instants before the reference date need one step
    // more: -5 on a step of 3 gives -1, corrected to -2, hence -6.
    Ticks::rep quotient = value / step;
    if (value % step != 0 && value < 0) --quotient;
    return quotient * step;
}

Ticks::rep stepOf(int intervalMs) {
    return std::chrono::duration_cast<Ticks>(std::chrono::milliseconds(intervalMs)).count();
}

} // namespace

// The lower bound also keeps the step from being zero, which the grid division could not take.
CastClockSchedule::CastClockSchedule(int intervalMs) : interval(std::max(intervalMs, 1)) {}

TimePoint CastClockSchedule::firstEntry(TimePoint start) const {
    const Ticks::rep step = stepOf(interval);
    const Ticks::rep since = (start - referenceDate).count();
    const Ticks::rep floor = floorToGrid(since, step);
    // With a 100 ms step, 250 ms gives 300, while 300 is on the grid and stays 300; entryAfter
    // would turn that 300 into 400.
    return referenceDate + Ticks(floor == since ? floor : floor + step);
}

TimePoint CastClockSchedule::entryAfter(TimePoint instant) const {
    const Ticks::rep step = stepOf(interval);
    return referenceDate + Ticks(floorToGrid((instant - referenceDate).count(), step) + step);
}

std::vector<TimePoint> CastClockSchedule::entries(TimePoint start, std::size_t count) const {
    std::vector<TimePoint> list;
    list.reserve(count);
    for (TimePoint next = firstEntry(start); list.size() < count; next = entryAfter(next)) list.push_back(next);
    return list;
}

double CastClockSchedule::secondsSinceReferenceDate(TimePoint instant) {
    return secondsBetween(referenceDate, instant);
}

} // namespace torvel
