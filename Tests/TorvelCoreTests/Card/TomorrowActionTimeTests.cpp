/*
 * Checks the label for tomorrow's reminder time, which is remembered per language once a date
 * resolves, while a fallback to the present time is not.
 */
#include "TorvelCore/Card/TomorrowActionTime.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

// 2024-01-15, a winter Monday, at the given UTC hour and minute.
TimePoint at(int hour, int minute) { return timePointFromSecondsSince1970(1'705'276'800 + hour * 3600 + minute * 60); }

const UsageTimeContext utc{"en_US_POSIX", "UTC", true};

} // namespace

TEST(TomorrowActionTime, keepsOneLabelPerLanguageButNeverAFallback) {
    std::optional<TimePoint> next;
    // Captures next by reference, so each assignment below changes what the memo would resolve.
    TomorrowActionTime memo([&](TimePoint) { return next; });
    EXPECT_EQ(memo.label("en", at(23, 30), utc), "23:30") << "no date: the present time of day stands in";
    next = at(10, 0) + std::chrono::hours(24);
    EXPECT_EQ(memo.label("en", at(23, 31), utc), "10:00") << "the fallback was not kept";
    next = at(11, 0);
    EXPECT_EQ(memo.label("en", at(8, 0), utc), "10:00") << "a resolved label is kept for the run";
    EXPECT_EQ(memo.label("de", at(8, 0), utc), "11:00") << "each language has its own";
    // Another time context still gets the stored "10:00": the context is not part of what the
    // label is kept under.
    EXPECT_EQ(memo.label("en", at(8, 0), {"en_US_POSIX", "UTC", false}), "10:00");
}

TEST(TomorrowActionTime, namesTenOClockWhenAskedLateOrEarly) {
    for (const TimePoint asked : {at(23, 30), at(8, 0)}) {
        // A fresh memo each round, or the first label would answer for the second.
        TomorrowActionTime memo;
        UsageTimeContext local = utc;
        local.timeZone.clear();  // the calendar the reminder resolves in
        EXPECT_EQ(memo.label("en", asked, local), "10:00");
    }
}
