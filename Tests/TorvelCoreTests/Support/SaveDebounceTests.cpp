/*
 * Checks when SaveDebounce lets a save run, by playing lists of request times against a clock
 * moved by hand. Each request moves the due time to two seconds later, but no further than five
 * seconds after the first request since the last save.
 */
#include "TorvelCore/Support/SaveDebounce.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace torvel {

namespace {

// The times the saves run for requests at `requests`, the clock moved by hand up to `until`.
std::vector<double> saveTimes(const std::vector<double>& requests, double until) {
    SaveDebounce debounce(2, 5);
    std::vector<double> saves;
    std::optional<double> due;
    for (const double at : requests) {
        // A save due by now runs before the new request counts, and reset makes that request the
        // first of a new burst. In the half-second stream the save due at 5 runs, then the request
        // at 5 sets the next ceiling to 10.
        if (due && *due <= at) {
            saves.push_back(*due);
            debounce.reset();
        }
        due = debounce.request(at);
    }
    if (due && *due <= until) saves.push_back(*due);
    return saves;
}

std::vector<double> every(double step, double from, double to) {
    std::vector<double> times;
    // The small margin keeps the last time when repeated addition lands slightly above the end.
    for (double at = from; at <= to + 1e-9; at += step) times.push_back(at);
    return times;
}

} // namespace

TEST(SaveDebounce, savesTwoSecondsAfterTheLastRequestButNeverLaterThanFiveAfterTheFirst) {
    struct Case {
        const char* name;
        std::vector<double> requests;
        std::vector<double> saves;
    };
    const std::vector<Case> cases = {
        {"one request", {0}, {2}},
        {"two requests one second apart", {0, 1}, {3}},
        {"requests that stop before the ceiling", {0, 1, 2, 2.5}, {4.5}},
        {"a stream every half second", every(0.5, 0, 12), {5, 10, 14}},
        {"a stream every second and a half", every(1.5, 0, 6), {5, 8}},
        {"a new burst after a save waits anew", {0, 10, 11}, {2, 13}},
    };
    for (const Case& c : cases) EXPECT_EQ(saveTimes(c.requests, 100), c.saves) << c.name;
}

} // namespace torvel
