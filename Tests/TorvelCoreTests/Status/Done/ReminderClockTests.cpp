/*
 * Checks the calendar side of reminders: when a ring counts as late, which day counts as tomorrow,
 * which full hour comes next and how the day choices read. ReminderTime works in the zone of the
 * process, so its tests install one through a scoped guard, whereas ReminderLabel gets its zone
 * from the context it is given.
 */
#include "TorvelCore/Status/Done/ReminderClock.h"
#include "TorvelCore/Status/Done/ReminderLabel.h"
#include "TorvelCore/Status/Done/ReminderTime.h"

#include "Support/ProcessTimeZone.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TimePoint utc(int month, int day, int hour, int minute, double seconds = 0) {
    return testing::utcMoment(2026, month, day, hour, minute, seconds);
}

TEST(ReminderClock, aReminderIsLateOnlyWhenItRangMoreThanAMinuteAfterItsTime) {
    const TimePoint due = utc(1, 5, 9, 0);
    EXPECT_FALSE(ReminderClock::isLate(due, addingSeconds(due, 60)));
    // The limit is exclusive: 60 seconds after the due time is still punctual, 60.5 is late.
    // Ringing early, as in the next line, is not late either.
    EXPECT_TRUE(ReminderClock::isLate(due, addingSeconds(due, 60.5)));
    EXPECT_FALSE(ReminderClock::isLate(due, addingSeconds(due, -600)));
}

TEST(ReminderTime, tomorrowMeansAnyOtherCalendarDayOfTheLocalZone) {
    const testing::ProcessTimeZone zone("America/New_York");
    // 23:30 in New York on the 5th.
    const TimePoint from = utc(1, 6, 4, 30);
    // This moment lies 23.5 hours before the reference yet shares its local date; the next one is
    // only half an hour ahead and already counts as tomorrow. The calendar date decides, not the
    // distance.
    EXPECT_FALSE(ReminderTime::isTomorrow(utc(1, 5, 5, 0), from));   // 00:00 on the 5th
    EXPECT_TRUE(ReminderTime::isTomorrow(utc(1, 6, 5, 0), from));    // 00:00 on the 6th
    EXPECT_TRUE(ReminderTime::isTomorrow(utc(1, 9, 15, 0), from));   // days later
    EXPECT_TRUE(ReminderTime::isTomorrow(utc(1, 4, 15, 0), from));   // the day before
}

TEST(ReminderTime, theNextFullHourFollowsTheLocalClock) {
    // The result lies strictly after the input, so 14:00 sharp gives 15. At 23:40 the hour wraps
    // to 0, and in Madrid 01:30 is followed by 3 because 02:00 does not exist that night.
    const struct {
        const char* zone;
        TimePoint after;
        int hour;
    } cases[] = {
        {"UTC", utc(1, 5, 14, 0), 15},
        {"UTC", utc(1, 5, 14, 0, 0.5), 15},
        {"UTC", utc(1, 5, 23, 40), 0},
        {"Asia/Kolkata", utc(1, 5, 8, 10), 14},        // 13:40 in India
        {"Europe/Madrid", utc(3, 29, 0, 30), 3},       // 01:30, before the clocks skip 02:00
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each row's zone ends before the next one is set.
        const testing::ProcessTimeZone zone(c.zone);
        EXPECT_EQ(ReminderTime::nextFullHour(c.after), (ReminderTime::HourMinute{c.hour, 0})) << c.zone;
    }
}

TEST(ReminderLabel, dayChoicesAreTodayTomorrowThenWeekdaysInTheContextsZone) {
    const UsageTimeContext madrid{"en_US_POSIX", "Europe/Madrid", true};
    // Sunday 23:30 in Madrid, already Monday in UTC terms a little later.
    const TimePoint now = testing::utcMoment(2026, 12, 27, 22, 30);
    // Seven entries cover the 27th to the 2nd, so the list has to cross both the month and the
    // year. The first two use the passed words instead of a date.
    EXPECT_EQ(ReminderLabel::dayChoices(now, madrid, "Today", "Tomorrow", false),
              (std::vector<std::string>{"Today", "Tomorrow", "29 Tue", "30 Wed", "31 Thu", "1 Fri", "2 Sat"}));
    // The last argument switches to the long form with full weekday and month names, while the
    // first two entries remain the passed words.
    const auto spoken = ReminderLabel::dayChoices(now, madrid, "Hoy", "Mañana", true);
    ASSERT_EQ(spoken.size(), 7u);
    EXPECT_EQ(spoken[0], "Hoy");
    EXPECT_EQ(spoken[1], "Mañana");
    EXPECT_EQ(spoken[2], "Tuesday, December 29");
    EXPECT_EQ(spoken[6], "Saturday, January 2");

    const UsageTimeContext german{"de_DE", "Europe/Berlin", true};
    const auto deutsch = ReminderLabel::dayChoices(now, german, "Heute", "Morgen", false);
    // Order and punctuation come from the locale: German puts the weekday first and a dot after
    // the day.
    EXPECT_EQ(deutsch[2], "Di., 29.");
}

} // namespace
} // namespace torvel
