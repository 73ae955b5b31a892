/*
 * Checks four rules behind a card that can be tested without drawing it: where a pointer counts as
 * resting on it, which accessibility actions it offers, how a command is cut down for display, and
 * when the subagent rail mounts. Each rule takes plain values and gives a plain result, so the
 * tests are mostly tables of inputs and expected outputs with a label that names the failing case.
 * The order of the actions and of the shown lines is part of what is checked.
 */
#include "TorvelCore/Card/CardAccessibilityActions.h"
#include "TorvelCore/Card/CommandSummary.h"
#include "TorvelCore/Card/DwellZone.h"
#include "TorvelCore/Card/SubagentRail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

TEST(DwellZone, countsTheRowLeftOfItsRunAndTheOpenWellWithItsApproach) {
    DwellZone zone;
    // All frames are still at their defaults, so even the open card holds nothing.
    EXPECT_FALSE(zone.contains({10, 10}, true)) << "nothing counts before the frames are measured";

    zone.row = {0, 0, 300, 20};
    // Frames are x, y, width, height. The run starts at x 260 inside a row that ends at 300, so
    // the closed zone is the row up to 260.
    zone.run = {260, 0, 34, 20};
    zone.lane = {0, 0, 300, 60};
    // Drawn from y 80 to 120 and from x 76 to 300. The open zone still holds y 200 but not 230, so
    // its lower edge comes from the reach and not from the drawn height. The gap from y 60 to 80
    // counts too, so a pointer on its way from lane to well does not drop out; at x 40, left of
    // the well, y 100 does not count.
    zone.well = {76, 80, 224, 40};  // shorter than the reach
    const struct {
        const char* label;
        DwellZone::Point pointer;
        bool closed, open;
    } cases[] = {
        {"on the row, left of the run", {100, 10}, true, true},
        {"over the control run: only the open lane holds it", {270, 10}, false, true},
        {"in the lane under the row", {100, 40}, false, true},
        {"in the gap between lane and well", {100, 70}, false, true},
        {"in the well", {100, 100}, false, true},
        {"below the drawn well, inside its reach", {100, 200}, false, true},
        {"past the reach", {100, 230}, false, false},
        {"left of the well, under the lane", {40, 100}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(zone.contains(c.pointer, false), c.closed);
        EXPECT_EQ(zone.contains(c.pointer, true), c.open);
    }

    DwellZone runOutside = zone;
    // x 400 lies past the row's right edge at 300, so there is nothing to cut away.
    runOutside.run = {400, 0, 34, 20};
    EXPECT_EQ(runOutside.rowZone(), runOutside.row) << "a run outside the row leaves the row whole";
    DwellZone noRun = zone;
    noRun.run = {};
    // The same point was refused for the closed card while the run covered it. With an empty run
    // the row reaches its full width again.
    EXPECT_TRUE(noRun.contains({270, 10}, false));
}

TEST(CardAccessibilityActions, listsTheNamedActionsInOrder) {
    using Kind = CardAccessibilityActions::Kind;
    // Reduces the actions to their kinds; keys and arguments are checked apart, below.
    const auto kinds = [](const CardAccessibilityActions::Inputs& in) {
        std::vector<Kind> out;
        for (const auto& action : CardAccessibilityActions::actions(in)) out.push_back(action.kind);
        return out;
    };
    const struct {
        const char* label;
        // Fields not named keep their defaults, so each case shows just what it switches on. A set
        // reminder swaps both quick reminders for removeReminder, and the just-done plate offers
        // dismissJustDone where archive would stand. Quick reminders need canHoldReminder and
        // remindersAvailable together; backToGroup needs a home, a family title and
        // cardHomesAvailable.
        CardAccessibilityActions::Inputs in;
        std::vector<Kind> kinds;
    } cases[] = {
        {"a resting card", {.canJump = true, .hasPinKey = true}, {Kind::jumpToTerminal, Kind::archive, Kind::park, Kind::pin}},
        {"needs you: no archive, no back", {.needsYou = true, .parked = true, .hasPinKey = true, .pinned = true,
                                           .hasHome = true, .familyTitle = "Claude Code", .cardHomesAvailable = true},
         {Kind::unpark, Kind::unpin}},
        {"reminder rang", {.reminderHasRung = true, .hasHome = true, .familyTitle = "x", .cardHomesAvailable = true},
         {Kind::park}},
        {"on the just-done plate", {.onJustDonePlate = true}, {Kind::dismissJustDone, Kind::park}},
        {"reminder set", {.reminderIsSet = true, .canHoldReminder = true, .remindersAvailable = true},
         {Kind::removeReminder, Kind::archive, Kind::park}},
        {"quick reminders", {.canHoldReminder = true, .remindersAvailable = true, .tomorrowActionTime = "10:00"},
         {Kind::remindIn30Minutes, Kind::remindTomorrow, Kind::archive, Kind::park}},
        {"cannot hold a reminder", {.canHoldReminder = false, .remindersAvailable = true}, {Kind::archive, Kind::park}},
        {"no reminders in the store yet", {.canHoldReminder = true}, {Kind::archive, Kind::park}},
        {"back to its group", {.hasHome = true, .familyTitle = "Codex", .cardHomesAvailable = true},
         {Kind::archive, Kind::park, Kind::backToGroup}},
        {"homes not kept yet", {.hasHome = true, .familyTitle = "Codex"}, {Kind::archive, Kind::park}},
        {"no family title", {.hasHome = true, .cardHomesAvailable = true}, {Kind::archive, Kind::park}},
    };
    for (const auto& c : cases) EXPECT_EQ(kinds(c.in), c.kinds) << c.label;

    // Cases are picked by position: 5 is "quick reminders" and 8 is "back to its group". Adding a
    // case before them shifts both.
    const auto quick = CardAccessibilityActions::actions(cases[5].in);
    EXPECT_EQ(quick[1].key, "remind_action_tomorrow");
    // The time passed in comes back as the argument, beside the key, rather than built into it.
    EXPECT_EQ(quick[1].argument, "10:00");
    const auto back = CardAccessibilityActions::actions(cases[8].in);
    EXPECT_EQ(back.back().key, "card_back_to_group");
    EXPECT_EQ(back.back().argument, "Codex");
}

TEST(CommandSummary, showsTheHeadAndCountsTheLinesItLeavesOut) {
    const struct {
        const char* label;
        std::string command;
        int maxLines;
        std::vector<std::string> shown;
        // Counts non-blank lines beyond the shown ones. "ls\n\n  \nrm -rf ~\r\necho done\n" has
        // three such lines, so a limit of 1 hides 2. A limit of 0 is raised to 1, and pure white
        // space gives no lines and hides none.
        int hidden;
    } cases[] = {
        {"one line", "  ls -la  ", 1, {"ls -la"}, 0},
        {"a dangerous tail", "ls\nrm -rf ~", 1, {"ls"}, 1},
        {"blank lines do not count", "ls\n\n  \nrm -rf ~\r\necho done\n", 1, {"ls"}, 2},
        {"indentation inside stays", "for f in *; do\n  rm \"$f\"\ndone", 6, {"for f in *; do", "  rm \"$f\"", "done"}, 0},
        {"six of eight", "1\n2\n3\n4\n5\n6\n7\n8", 6, {"1", "2", "3", "4", "5", "6"}, 2},
        {"a limit below one shows one", "a\nb", 0, {"a"}, 1},
        {"only white space", " \n\t\n", 1, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CommandSummary summary = CommandSummary::make(c.command, c.maxLines);
        EXPECT_EQ(summary.shownLines, c.shown);
        EXPECT_EQ(summary.hiddenLineCount, c.hidden);
    }
}

TEST(CommandSummary, oneLineIsTheFirstLineWithAnEllipsisWhenMoreFollows) {
    const struct {
        std::string text;
        // The ellipsis depends on a later line with content: "Run the tests" followed by blank
        // lines alone gets none. It is one character, joined on without a space.
        std::string line;
    } cases[] = {
        {"  npm test  ", "npm test"},
        {"ls\nrm -rf ~", "ls\u2026"},
        {"Run the tests\nCommand:\nnpm test", "Run the tests\u2026"},
        {"Run the tests\n\n  \n", "Run the tests"},
        {" \n ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandSummary::oneLine(c.text), c.line) << c.text;
}

TEST(SubagentRail, mountsForStoppedSubagentsOnThePlateAndForAnyWorkElsewhere) {
    const struct {
        const char* label;
        ProgressCounts counts;
        std::size_t background;
        // On the plate, running subagents and background tasks do not mount the rail, but one
        // stopped subagent does. Off the plate, either kind of work is enough.
        bool plate, mounts;
    } cases[] = {
        {"two running", {.running = 2}, 0, false, true},
        {"two running, needs input", {.running = 2}, 0, true, false},
        {"rung with one stopped", {.running = 3, .stopped = 1}, 0, true, true},
        {"background tasks only", {}, 2, false, true},
        {"background tasks only, needs input", {}, 2, true, false},
        {"nothing", {}, 0, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SubagentRail::mounts(c.counts, c.background, c.plate), c.mounts) << c.label;
}
