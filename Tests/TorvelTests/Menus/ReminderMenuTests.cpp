/*
 * Builds reminder menus from hand-made models and reads them back as plain strings, so a whole
 * menu can be compared in one step. The model goes through the builder to a list of items, and
 * running an item hands its row, or its day index, to the callback the builder was given. No
 * window or native menu is involved.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/Menus/ReminderMenuBuilder.h"
#include "Torvel/Menus/ReminderMenuModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace torvel;
using Model = ReminderMenuModel;

const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };

// "title" for a choosable row, "(title)" for a line that informs, "---" for a separator.
std::vector<std::string> read(const std::vector<MenuItem>& items) {
    std::vector<std::string> out;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::separator) out.push_back("---");
        else if (!item.enabled) out.push_back("(" + item.title + ")");
        else out.push_back(item.title + (item.checked ? " ✓" : ""));
    }
    return out;
}

TEST(ReminderMenu, rowsFollowTheStandingReminderTomorrowAndSound) {
    const struct {
        const char* label;
        std::optional<std::string> standing;
        bool soundPlays;
        std::optional<std::string> tomorrow;
        std::vector<std::string> expected;
    } cases[] = {
        {"shortest", std::nullopt, true, std::nullopt,
         {"In 5 min", "In 30 min", "In 1 hour", "In 2 hours", "---", "At a time…"}},
        {"tomorrow", std::nullopt, true, "Tomorrow 10:00",
         {"In 5 min", "In 30 min", "In 1 hour", "In 2 hours", "Tomorrow 10:00", "---", "At a time…"}},
        {"standing, muted", "14:30", false, "Tomorrow 10:00",
         {"(Reminder · 14:30)", "---", "In 5 min", "In 30 min", "In 1 hour", "In 2 hours", "Tomorrow 10:00", "---",
          "At a time…", "---", "Remove reminder", "---", "(Sound off — shows on the island only)"}},
        {"muted only", std::nullopt, false, std::nullopt,
         {"In 5 min", "In 30 min", "In 1 hour", "In 2 hours", "---", "At a time…", "---",
          "(Sound off — shows on the island only)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Model model = Model::make(c.standing, c.soundPlays, c.tomorrow);
        // An empty callback is enough here, as the table checks only which rows appear and in what
        // order.
        EXPECT_EQ(read(ReminderMenuBuilder::menu(model, english, {})), c.expected);
    }
    // Equality goes by content: two models made apart with 14:30 are equal, and a change to 14:45
    // alone makes them differ.
    EXPECT_EQ(Model::make("14:30", true, std::nullopt), Model::make("14:30", true, std::nullopt));
    EXPECT_NE(Model::make("14:30", true, std::nullopt), Model::make("14:45", true, std::nullopt));
}

TEST(ReminderMenu, choosingARowReportsItOnce) {
    std::vector<Model::Row> chosen;
    const auto items = ReminderMenuBuilder::menu(Model::make("14:30", true, "Tomorrow 10:00"), english,
                                                 [&](const Model::Row& row) { chosen.push_back(row); });
    // The two rows are run in menu order, which fixes the order of the rows expected below.
    for (const MenuItem& item : items) {
        if (item.title == "In 30 min" || item.title == "Remove reminder") item.run();
        if (item.kind == MenuItem::Kind::line) {
            // run is empty on an informing line, so check it before calling.
            EXPECT_FALSE(item.run);
        }
    }
    EXPECT_EQ(chosen, (std::vector<Model::Row>{Model::Preset{30}, Model::Remove{}}));
}

TEST(ReminderMenu, dayMenuChecksTheChosenDayAndReportsIndexes) {
    const std::vector<std::string> days{"Today", "Tomorrow", "Wed 3", "Thu 4", "Fri 5", "Sat 6", "Sun 7"};
    // No row has index -1, so the value shows whether a callback has run at all.
    int reported = -1;
    const auto items = ReminderMenuBuilder::dayMenu(days, 2, [&](int index) { reported = index; });
    // Index 2 counts from zero, so the tick falls on the third day, Wed 3.
    EXPECT_EQ(read(items), (std::vector<std::string>{"Today", "Tomorrow", "Wed 3 ✓", "Thu 4", "Fri 5", "Sat 6", "Sun 7"}));
    items[4].run();
    EXPECT_EQ(reported, 4);
    // Index 9 lies past the seven days: the rows are still built and none is checked.
    for (const MenuItem& item : ReminderMenuBuilder::dayMenu(days, 9, {})) EXPECT_FALSE(item.checked);
    EXPECT_TRUE(ReminderMenuBuilder::dayMenu({}, 0, {}).empty());
}

} // namespace
