/*
 * Checks the path from typed hour and minute fields to the moment a reminder rings. Typed text is
 * first read into a 24-hour clock time, then combined with a day offset and the current time, and
 * the note about tomorrow follows from the same inputs. The opening values and the day labels are
 * the other end of that path: an offset of 0 means today, and the seven labels match offsets 0 to
 * 6.
 */
#include "Torvel/Card/ReminderDayChoices.h"
#include "TorvelCore/Support/ISO8601.h"
#include "Torvel/Card/ReminderTimePopover.h"

#include "Support/ProcessTimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace torvel;
using Clock = ReminderTimePopover::ClockTime;

TEST(ReminderTimePopover, readsTypedTimesStrictly) {
    // Without an AM/PM value the hour is read as 0 to 23, with one as 1 to 12, so "0" and "13"
    // fail there. 12 AM is hour 0, 12 PM is 12, and 1:30 PM is 13:30. Spaces and tabs around a
    // number are dropped, but a newline is not. A sign is accepted if the value stays in range, so
    // "-0" is 0, and a number too large to hold gives no time.
    const struct {
        std::string hour;
        std::string minute;
        std::optional<bool> isPM;
        std::optional<Clock> expected;
    } cases[] = {
        {" 7 ", "5", std::nullopt, Clock{7, 5}},
        {"\t7\t", " 05 ", std::nullopt, Clock{7, 5}},
        {"+9", "00", std::nullopt, Clock{9, 0}},
        {"9", "-0", std::nullopt, Clock{9, 0}},
        {"-1", "00", std::nullopt, std::nullopt},
        {"9", "60", std::nullopt, std::nullopt},
        {"24", "00", std::nullopt, std::nullopt},
        {"23", "59", std::nullopt, Clock{23, 59}},
        {"7", "5\n", std::nullopt, std::nullopt},
        {"", "5", std::nullopt, std::nullopt},
        {"7", "", std::nullopt, std::nullopt},
        {"seven", "5", std::nullopt, std::nullopt},
        {"+", "5", std::nullopt, std::nullopt},
        {"7.5", "5", std::nullopt, std::nullopt},
        {"99999999999999999999", "5", std::nullopt, std::nullopt},
        {"12", "00", false, Clock{0, 0}},
        {"12", "00", true, Clock{12, 0}},
        {"1", "30", true, Clock{13, 30}},
        {"0", "00", false, std::nullopt},
        {"13", "00", true, std::nullopt},
        {"13", "00", std::nullopt, Clock{13, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.hour + "]:[" + c.minute + "]");
        EXPECT_EQ(ReminderTimePopover::clockTime(c.hour, c.minute, c.isPM), c.expected);
    }
}

// Fixes the process zone to UTC, so the moments built by at() and the local clock times agree.
class UTCZone : public ::testing::Test {
protected:
    torvel::testing::ProcessTimeZone zone{"UTC"};
};

// A moment in January 2026. The tests use the 5th as today.
TimePoint at(int day, int hour, int minute) { return torvel::testing::utcMoment(2026, 1, day, hour, minute); }

TEST_F(UTCZone, reminderTimeRingsTodayOrTomorrowOrOnTheChosenDay) {
    EXPECT_EQ(ReminderTimePopover::instant(" 7 ", "5", std::nullopt, 0, at(5, 6, 0)), at(5, 7, 5));
    // With offset 0, a time that has already passed moves to the next day: at 08:00, 7:05 rings on
    // the 6th.
    EXPECT_EQ(ReminderTimePopover::instant(" 7 ", "5", std::nullopt, 0, at(5, 8, 0)), at(6, 7, 5));
    EXPECT_EQ(ReminderTimePopover::instant("09", "30", std::nullopt, 3, at(5, 8, 0)), at(8, 9, 30));
    // Offset 7 lies past the last of the seven days and gives no moment.
    EXPECT_EQ(ReminderTimePopover::instant("09", "30", std::nullopt, 7, at(5, 8, 0)), std::nullopt);
    // 12 AM today was at 00:00, so at 08:00 it means the midnight that begins the 6th.
    EXPECT_EQ(ReminderTimePopover::instant("12", "00", false, 0, at(5, 8, 0)), at(6, 0, 0));
}

// The note needs offset 0, a readable time and a moment already behind. Choosing tomorrow outright
// shows none, since no shift takes place.
TEST_F(UTCZone, tomorrowNoteShowsOnlyForTodaysTimeThatHasPassed) {
    const struct {
        const char* what;
        const char* hour;
        const char* minute;
        std::optional<bool> isPM;
        int dayOffset;
        TimePoint now;
        bool expected;
    } cases[] = {
        {"still ahead today", "7", "05", std::nullopt, 0, at(5, 6, 0), false},
        {"passed today", "7", "05", std::nullopt, 0, at(5, 8, 0), true},
        {"another day is never tomorrow", "7", "05", std::nullopt, 3, at(5, 8, 0), false},
        {"tomorrow chosen outright", "7", "05", std::nullopt, 1, at(5, 8, 0), false},
        {"unreadable time", "seven", "05", std::nullopt, 0, at(5, 8, 0), false},
        {"12 AM has passed by morning", "12", "00", false, 0, at(5, 8, 0), true},
        {"12 PM is still ahead", "12", "00", true, 0, at(5, 8, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReminderTimePopover::isTomorrow(c.hour, c.minute, c.isPM, c.dayOffset, c.now), c.expected) << c.what;
    }
}

TEST_F(UTCZone, opensOnTheNextFullHour) {
    using Seed = ReminderTimePopover::Seed;
    // The next hour is strictly later, so 11:00 sharp gives 12 PM. At 23:40 the seed is midnight,
    // still with offset 0, because a passed time moves to tomorrow when it is resolved. The
    // 24-hour form pads the hour to "09" and leaves the PM flag false, while the 12-hour form
    // writes a bare "3".
    const struct {
        TimePoint now;
        bool twelveHour;
        Seed expected;
    } cases[] = {
        {at(5, 8, 20), false, {"09", "00", false, 0}},
        {at(5, 23, 40), false, {"00", "00", false, 0}},
        {at(5, 23, 40), true, {"12", "00", false, 0}},
        {at(5, 11, 0), true, {"12", "00", true, 0}},
        {at(5, 14, 5), true, {"3", "00", true, 0}},
        {at(5, 6, 59), true, {"7", "00", false, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReminderTimePopover::seed(c.now, c.twelveHour), c.expected);
}

// With seven labels the valid offsets are 0 to 6. Anything else falls back to 0, so a label is
// never looked up out of range.
TEST(ReminderTimePopover, dayKeyNamesTodayForAnOffsetOutsideItsLabels) {
    EXPECT_EQ(ReminderTimePopover::chosenDay(3, 7), 3);
    EXPECT_EQ(ReminderTimePopover::chosenDay(6, 7), 6);
    EXPECT_EQ(ReminderTimePopover::chosenDay(7, 7), 0);
    EXPECT_EQ(ReminderTimePopover::chosenDay(-1, 7), 0);
}

TEST(ReminderDayChoices, labelsTodayTomorrowThenFiveWeekdays) {
    const UsageTimeContext context{"en_US_POSIX", "Europe/Madrid", true};
    // A Sunday evening in Madrid.
    const TimePoint now = *ISO8601::parse("2026-12-27T20:30:00Z");
    const QStringList shortLabels = ReminderDayChoices::labels(now, context, "Today", "Tomorrow", false);
    // The list runs over the end of the year, from 31 to 1. The extra parentheses keep the macro
    // from splitting the braced list at its commas.
    EXPECT_EQ(shortLabels, (QStringList{"Today", "Tomorrow", "29 Tue", "30 Wed", "31 Thu", "1 Fri", "2 Sat"}));
    const QStringList spoken = ReminderDayChoices::labels(now, context, "Today", "Tomorrow", true);
    ASSERT_EQ(spoken.size(), 7);
    EXPECT_EQ(spoken[2], "Tuesday, December 29");
    EXPECT_EQ(spoken[6], "Saturday, January 2");
}

} // namespace
