/*
 * Covers a reminder from choosing its time to showing that it rang. Due times are rounded and
 * limited to a furthest day, the clock picks the cards that must ring, and the rules settle which
 * reminder survives when a child card meets its parent and which line a rung card shows. Rollback
 * records and prompt detection are checked beside them. Due and fired times on the snapshot drive
 * most of this: due alone means set, both together mean rung.
 */
#include "TorvelCore/Status/Done/ReminderClock.h"
#include "TorvelCore/Status/Done/ReminderLabel.h"
#include "TorvelCore/Status/Done/ReminderRollback.h"
#include "TorvelCore/Status/Done/ReminderRules.h"
#include "TorvelCore/Status/Done/ReminderTime.h"

#include "Support/ProcessTimeZone.h"
#include "TorvelCoreTests/Card/CardTestSnapshots.h"

#include <gtest/gtest.h>


namespace torvel {
namespace {

using testing::cardSnapshot;

// A moment of January 2026 in UTC.
TimePoint utc(int day, int hour, int minute, double seconds = 0) {
    return testing::utcMoment(2026, 1, day, hour, minute, seconds);
}

TEST(ReminderRules, roundsDueTimesUpToTheNextWholeSecond) {
    // Rounding only goes up: 0.2 becomes 1, a whole second stays, and 59.999 carries into the next
    // minute.
    EXPECT_EQ(ReminderRules::roundedUpToSecond(utc(5, 14, 0, 0.2)), utc(5, 14, 0, 1));
    EXPECT_EQ(ReminderRules::roundedUpToSecond(utc(5, 14, 0)), utc(5, 14, 0));
    EXPECT_EQ(ReminderRules::roundedUpToSecond(utc(5, 14, 0, 59.999)), utc(5, 14, 1));
}

TEST(ReminderTime, theFurthestDueTimeIsMidnightEndingTheSixthDayAhead) {
    const testing::ProcessTimeZone zone("UTC");
    // Six days after the 5th is the 11th, and the midnight ending that day is the 12th at 00:00.
    // The hour of the input does not matter, so 09:30 and 23:59 agree.
    EXPECT_EQ(ReminderTime::latest(utc(5, 9, 30)), utc(12, 0, 0));
    EXPECT_EQ(ReminderTime::latest(utc(5, 23, 59)), utc(12, 0, 0));
    // Midnight already belongs to the new day, so the limit moves on by one.
    EXPECT_EQ(ReminderTime::latest(utc(6, 0, 0)), utc(13, 0, 0));
}

TEST(ReminderTime, theFurthestDayFollowsTheLocalCalendar) {
    // Berlin is an hour ahead in winter: 23:30 UTC on the 5th is already the 6th there.
    const testing::ProcessTimeZone zone("Europe/Berlin");
    // Counting from the 6th, the sixth day ahead is the 12th. It ends at 00:00 on the 13th in
    // Berlin, which is 23:00 UTC on the 12th.
    EXPECT_EQ(ReminderTime::latest(utc(5, 23, 30)), utc(12, 23, 0));
}

TEST(ReminderClock, ringsDueUnrungCardsEarliestFirstThenById) {
    const TimePoint now = utc(5, 12, 0);
    auto card = [&](std::optional<TimePoint> due, std::optional<TimePoint> fired = std::nullopt) {
        return cardSnapshot(AgentActivity::idle, [&](SessionSnapshot& s) {
            s.reminderDueAt = due;
            s.reminderFiredAt = fired;
        });
    };
    const std::map<std::string, SessionSnapshot> sessions{
        {"b", card(utc(5, 11, 0))},
        {"a", card(utc(5, 11, 0))},
        {"early", card(utc(5, 10, 0))},
        {"exactly-now", card(now)},
        {"later", card(utc(5, 12, 0, 1))},
        {"rung", card(utc(5, 9, 0), utc(5, 9, 0))},
        {"none", card(std::nullopt)},
    };
    // A card due exactly now rings, one due a second later does not, and one with a fired time is
    // left out. The cards a and b share a due time, so their ids decide.
    EXPECT_EQ(ReminderClock::due(sessions, now), (std::vector<std::string>{"early", "a", "b", "exactly-now"}));
}

TEST(ReminderRules, aChildHandsItsReminderToTheParentWhenItOutranks) {
    enum class State { none, set, rung };
    // A set card uses only the due hour and a card without a reminder uses neither, so the zeros
    // in those rows carry no meaning.
    auto card = [](State state, int dueHour, int firedHour) {
        return cardSnapshot(AgentActivity::idle, [&](SessionSnapshot& s) {
            if (state == State::none) return;
            s.reminderDueAt = utc(5, dueHour, 0);
            if (state == State::rung) s.reminderFiredAt = utc(5, firedHour, 0);
        });
    };
    const struct {
        const char* what;
        SessionSnapshot parent;
        SessionSnapshot child;
        bool handsOver;
    } cases[] = {
        {"parent has none", card(State::none, 0, 0), card(State::set, 12, 0), true},
        {"parent has none, child rung", card(State::none, 0, 0), card(State::rung, 9, 9), true},
        {"child has none", card(State::set, 12, 0), card(State::none, 0, 0), false},
        {"rung child over a set parent", card(State::set, 8, 0), card(State::rung, 12, 12), true},
        {"set child due earlier", card(State::set, 12, 0), card(State::set, 11, 0), true},
        {"set child due later", card(State::set, 12, 0), card(State::set, 13, 0), false},
        {"equal set times keep the parent's", card(State::set, 12, 0), card(State::set, 12, 0), false},
        {"a set child never displaces a rung parent", card(State::rung, 12, 12), card(State::set, 9, 0), false},
        {"rung child due earlier", card(State::rung, 10, 10), card(State::rung, 9, 9), true},
        {"rung child due later", card(State::rung, 10, 10), card(State::rung, 11, 11), false},
    };
    // A rung reminder beats a set one whatever the hours: rung at 12 replaces a parent set for 8.
    // Between two of the same state the earlier due time wins, and a tie keeps the parent's. The
    // child is the first argument; swapping the two would reverse the question.
    for (const auto& c : cases) EXPECT_EQ(ReminderRules::handsOver(c.child, c.parent), c.handsOver) << c.what;
}

TEST(ReminderRollback, recordsLiveForThirtySeconds) {
    const TimePoint cleared = utc(5, 12, 0);
    // The third field is the time of clearing, and it alone differs in a way that matters to
    // pruning; the due and fired times are the same in all four records.
    std::map<std::string, ReminderRollback> records{
        {"young", {utc(5, 11, 0), utc(5, 11, 0), cleared, 1}},
        {"just-under", {utc(5, 11, 0), utc(5, 11, 0), addingSeconds(cleared, -29.9), 2}},
        {"exactly-thirty", {utc(5, 11, 0), utc(5, 11, 0), addingSeconds(cleared, -30), 3}},
        {"old", {utc(5, 11, 0), utc(5, 11, 0), addingSeconds(cleared, -300), 4}},
    };
    // Pruning edits the map in place. A record aged 29.9 seconds stays, one aged exactly 30 goes.
    ReminderRollback::prune(records, cleared);
    std::vector<std::string> kept;
    // The map iterates by id, which is why just-under comes before young in the expected list.
    for (const auto& [id, record] : records) kept.push_back(id);
    EXPECT_EQ(kept, (std::vector<std::string>{"just-under", "young"}));
}

TEST(ReminderRules, onlyTheBackgroundTaskEnvelopeIsNotATypedPrompt) {
    // Anything not recognised as the envelope counts as typed, including a missing prompt and one
    // that is a number. The tag is found behind leading whitespace, and it needs no closing tag.
    // The raw string leaves \n to the JSON parser, which turns it into a real line break.
    const struct {
        const char* payload;
        bool typed;
    } cases[] = {
        {R"({"hook_event_name":"UserPromptSubmit","prompt":"fix the build"})", true},
        {R"({"hook_event_name":"UserPromptSubmit"})", true},
        {R"({"hook_event_name":"UserPromptSubmit","prompt":42})", true},
        {R"({"hook_event_name":"UserPromptSubmit","prompt":"<task-notification>done</task-notification>"})", false},
        {R"({"hook_event_name":"UserPromptSubmit","prompt":" \n <task-notification>done"})", false},
    };
    for (const auto& c : cases) {
        const std::optional<HookEvent> event = HookEvent::make(c.payload);
        // Stops the test when a payload fails to parse, because the next line dereferences the
        // event.
        ASSERT_TRUE(event) << c.payload;
        EXPECT_EQ(ReminderRules::isTypedPrompt(*event), c.typed) << c.payload;
    }
}

TEST(ReminderRules, theRungLineSaysLateWhenTheReminderRangOverAMinuteAfterItWasDue) {
    // Exactly 60 seconds late still gives the plain key, 61 seconds the late one. Without a fired
    // time there is no key, even when a due time is set.
    const struct {
        std::optional<TimePoint> due;
        std::optional<TimePoint> fired;
        std::optional<std::string_view> key;
    } cases[] = {
        {utc(5, 12, 0), utc(5, 12, 1), "remind_row"},
        {utc(5, 12, 0), utc(5, 12, 1, 1), "remind_row_late"},
        {utc(5, 12, 0), std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const SessionSnapshot session = cardSnapshot(AgentActivity::idle, [&](SessionSnapshot& s) {
            s.reminderDueAt = c.due;
            s.reminderFiredAt = c.fired;
        });
        EXPECT_EQ(ReminderRules::rungLineKey(session), c.key);
    }
}

TEST(ReminderLabel, namesTodayByTimeTomorrowByWordAndLaterDaysByWeekday) {
    const TimePoint now = utc(5, 22, 0);  // a Monday
    const UsageTimeContext utcClock{"en_US_POSIX", "UTC", true};
    const UsageTimeContext berlinClock{"en_US_POSIX", "Europe/Berlin", true};
    const UsageTimeContext twelveHours{"en_US_POSIX", "UTC", false};
    const struct {
        TimePoint date;
        UsageTimeContext context;
        std::string label;
    } cases[] = {
        {utc(5, 23, 30), utcClock, "23:30"},
        {utc(6, 10, 0), utcClock, "Tomorrow 10:00"},
        {utc(6, 10, 0), twelveHours, "Tomorrow 10:00\u202FAM"},
        {utc(7, 14, 30), utcClock, "Wed 14:30"},
        // In Berlin it is already the 5th's 23:00; 23:30 UTC is the 6th's 00:30 there.
        {utc(5, 23, 30), berlinClock, "Tomorrow 00:30"},
    };
    for (const auto& c : cases) {
        // The time, already written in the context's hour style, takes the place of %@. The
        // caller's word is used only for the next day; today shows the time alone, and the 7th
        // gets its weekday.
        EXPECT_EQ(ReminderLabel::clock(c.date, now, c.context, "Tomorrow %@"), c.label) << c.context.timeZone;
    }
}

} // namespace
} // namespace torvel
