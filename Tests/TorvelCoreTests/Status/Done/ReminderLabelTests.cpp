/*
 * Pins the time text for one fixed instant while locale, zone and hour style vary: Berlin turns
 * 09:05 into 10:05, and the twelve-hour form has a narrow no-break space (U+202F) before AM.
 */
#include "TorvelCore/Status/Done/ReminderLabel.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(ReminderLabel, writesHourAndMinuteInTheContextsStyleAndZone) {
    // 2024-01-15 09:05 UTC.
    const TimePoint date = timePointFromSecondsSince1970(1'705'309'500);
    const struct {
        UsageTimeContext context;
        std::string label;
    } cases[] = {
        {{"en_US_POSIX", "UTC", true}, "09:05"},
        {{"en_US_POSIX", "UTC", false}, "9:05\u202FAM"},
        {{"en_US_POSIX", "Europe/Berlin", true}, "10:05"},
        {{"de", "UTC", true}, "09:05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReminderLabel::time(date, c.context), c.label) << c.context.locale << " " << c.context.timeZone;
    }
}
