/*
 * Checks the reminder wording on a card and what each menu choice does to the session. The display
 * tests set due and fired times on a loose session snapshot and compare texts against a fixed
 * clock. The last test sends choices through the store's reminders and rotation and reads the
 * result back from the session map, so its steps build on one another and their order matters.
 */
#include "Torvel/Card/ReminderControls.h"
#include "Torvel/L10n/TextLookup.h"

#include "Torvel/Store/Rotation/Rotation.h"
#include "Support/ProcessTimeZone.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Menu = ReminderMenuModel;

// Friday 2025-01-31 09:05 UTC, in a UTC process and a UTC 24-hour context.
class ReminderControlsTest : public ::testing::Test {
protected:
    // A moment the given number of seconds after the fixture's clock, or before it when negative.
    TimePoint in(double seconds) const { return addingSeconds(fixture.now, seconds); }

    // Members are built in this order: the zone is set before the store exists, and the reference
    // below can bind only once the fixture is built.
    testing::ProcessTimeZone zone{"UTC"};
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    const UsageTimeContext context{"en_US_POSIX", "UTC", true};
    const TextLookup string = sharedTextLookup();
};

TEST_F(ReminderControlsTest, theSeatTipAndTheRungLineNameTheDueTime) {
    // From 09:05, 5 h 25 min ahead is 14:30 and a full day is tomorrow at 09:05. The rung line
    // appears only once the reminder has fired. Firing 50 seconds after the due time still counts
    // as on time, while 100 seconds adds "was due".
    const struct {
        const char* what;
        std::optional<TimePoint> due;
        std::optional<TimePoint> fired;
        std::string tip;
        std::optional<std::string> line;
    } cases[] = {
        {"no reminder", std::nullopt, std::nullopt, "Remind me", std::nullopt},
        {"set for this afternoon", in(5 * 3600 + 25 * 60), std::nullopt, "Reminder · 14:30", std::nullopt},
        {"set for tomorrow", in(86'400), std::nullopt, "Reminder · Tomorrow 09:05", std::nullopt},
        {"rang on time", in(-300), in(-250), "Reminder · 09:00", "Reminder · 09:00"},
        {"rang late", in(-300), in(-200), "Reminder · 09:00", "Reminder · was due 09:00"},
    };
    for (const auto& c : cases) {
        SessionSnapshot session(fixture.now, store.statusEngine().clock());
        session.reminderDueAt = c.due;
        session.reminderFiredAt = c.fired;
        EXPECT_EQ(ReminderControls::seatTip(session, fixture.now, context, string), c.tip) << c.what;
        EXPECT_EQ(ReminderControls::rungLine(session, fixture.now, context, string), c.line) << c.what;
    }
}

TEST_F(ReminderControlsTest, theMenuNamesTheStandingReminderAndTomorrowsTen) {
    SessionSnapshot session(fixture.now, store.statusEngine().clock());
    EXPECT_EQ(ReminderControls::menuModel(session, fixture.now, context, string, true),
              Menu::make(std::nullopt, true, "Tomorrow 10:00"));
    // With a reminder set, the menu's first value changes from none to its time. The flag is
    // flipped as well, to show that it reaches the model unchanged.
    session.reminderDueAt = in(5 * 3600 + 25 * 60);
    EXPECT_EQ(ReminderControls::menuModel(session, fixture.now, context, string, false),
              Menu::make("14:30", false, "Tomorrow 10:00"));
}

TEST_F(ReminderControlsTest, choicesSetOrClearTheReminderThroughTheStore) {
    fixture.addCard("s1");
    using Choice = ReminderControls::Choice;

    EXPECT_EQ(ReminderControls::choose(Menu::Preset{30}, "s1", store.reminders(), store.rotation(), fixture.now),
              Choice::done);
    // The preset is in minutes: 30 gives 1800 seconds.
    EXPECT_EQ(store.sessionMap().at("s1").reminderDueAt, in(1800));
    EXPECT_TRUE(store.rotation().islandMenuVerbExitPending());

    // The choice above raised this flag. It is lowered by hand so that the next check proves the
    // next choice raises it again.
    store.rotation().setIslandMenuVerbExitPending(false);
    EXPECT_EQ(ReminderControls::choose(Menu::Tomorrow{"Tomorrow 10:00"}, "s1", store.reminders(), store.rotation(),
                                       fixture.now),
              Choice::done);
    // One day and 55 minutes after 09:05 is tomorrow at 10:00.
    EXPECT_EQ(store.sessionMap().at("s1").reminderDueAt, in(86'400 + 55 * 60));
    EXPECT_TRUE(store.rotation().islandMenuVerbExitPending());

    store.rotation().setIslandMenuVerbExitPending(false);
    // These rows can be chosen without any effect: the checks further down find the due time and
    // the lowered flag as they were.
    for (const Menu::Row& inert : {Menu::Row{Menu::Standing{"x"}}, Menu::Row{Menu::SoundOff{}}}) {
        EXPECT_EQ(ReminderControls::choose(inert, "s1", store.reminders(), store.rotation(), fixture.now), Choice::done);
    }
    // Asking for a custom time only tells the caller to open the popover. Nothing is set yet.
    EXPECT_EQ(ReminderControls::choose(Menu::AtATime{}, "s1", store.reminders(), store.rotation(), fixture.now),
              Choice::openTimePopover);
    EXPECT_EQ(store.sessionMap().at("s1").reminderDueAt, in(86'400 + 55 * 60)) << "only a choice that sets changes it";
    EXPECT_FALSE(store.rotation().islandMenuVerbExitPending());

    EXPECT_EQ(ReminderControls::choose(Menu::Remove{}, "s1", store.reminders(), store.rotation(), fixture.now), Choice::done);
    EXPECT_FALSE(store.sessionMap().at("s1").reminderIsSet());
    EXPECT_FALSE(store.rotation().islandMenuVerbExitPending()) << "removing is not a menu verb that must keep the island";
}

} // namespace
} // namespace torvel
