/*
 * Pins the logic behind the tab bar without drawing it: the words on the tabs, what a press does
 * to the selection, which tabs appear and in what order, how counts are written and which
 * accessibility actions are offered. Some tests call static functions with plain values. Others
 * fill in the fields of a bar and ask it for its tab models, which have to be fetched again after
 * a field changes.
 */
#include "Torvel/L10n/L10n.h"
#include "Torvel/Chrome/Tabs/PanelTabBar.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace torvel;

namespace {

using Tabs = std::set<PanelTab>;

// Handed to the bar as its text lookup; naming the language here lets the tests compare against
// fixed English strings.
std::string english(std::string_view key) { return L10n::text(key, "en"); }

// Returns a reference into the given vector, so it lasts only until that vector is reassigned or
// destroyed. Look the tab up again after each new bar.tabs() call, and do not pass a temporary.
const PanelTabBar::TabModel& model(const std::vector<PanelTabBar::TabModel>& tabs, PanelTab tab) {
    for (const PanelTabBar::TabModel& each : tabs) {
        if (each.tab == tab) return each;
    }
    // An exception fails the running test with a clear reason, where a fallback model would let
    // later checks look at the wrong tab.
    throw std::out_of_range("tab not shown");
}

} // namespace

TEST(PanelTabBar, wordsEachTabAndItsHintInTheAppsWording) {
    struct Case {
        PanelTab tab;
        // Swaps the two clicks in the hint: with false it says Show only and offers Ctrl-click to
        // combine, with true it says Add or remove and offers Ctrl-click to show only that tab.
        bool invertClick;
        std::string word;
        std::string hint;
    };
    const std::vector<Case> cases{
        {PanelTab::all, false, "All", "Show every session"},
        {PanelTab::working, false, "Working", "The agent is working. Show only Working · Ctrl-click to combine"},
        {PanelTab::done, true, "Done", "Finished sessions. Add or remove Done · Ctrl-click to show only it"},
        {PanelTab::priority, false, "Priority",
         "Sessions you marked as priority. Show only Priority · Ctrl-click to combine"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(english(PanelTabBar::wordKey(each.tab)), each.word);
        EXPECT_EQ(PanelTabBar::hint(each.tab, each.invertClick, english), each.hint);
    }
    // Checked as a literal because the key resembles neither the tab's name nor the word shown for
    // it.
    EXPECT_EQ(PanelTabBar::wordKey(PanelTab::priority), "chip_parked");
}

TEST(PanelTabBar, pressesFollowTheSelectionRulesAndReportOnlyRealChanges) {
    const TabSelection workingAndPriority(Tabs{PanelTab::working, PanelTab::priority});
    struct Case {
        std::string name;
        TabSelection current;
        PanelTab pressed;
        bool commandHeld;
        bool invertClick;
        TabSelection expected;
        // False when the press leaves the selection as it was, such as All on All or a plain click
        // on the one selected tab.
        bool changed;
    };
    const std::vector<Case> cases{
        {"All on All", TabSelection::all(), PanelTab::all, false, false, TabSelection::all(), false},
        {"plain click selects alone", workingAndPriority, PanelTab::done, false, false,
         TabSelection(Tabs{PanelTab::done}), true},
        {"command-click adds", workingAndPriority, PanelTab::done, true, false,
         TabSelection(Tabs{PanelTab::working, PanelTab::done, PanelTab::priority}), true},
        {"command-click removes",
         TabSelection(Tabs{PanelTab::working, PanelTab::done, PanelTab::priority}), PanelTab::done, true, false,
         workingAndPriority, true},
        {"removing the last tab gives All", TabSelection(Tabs{PanelTab::done}), PanelTab::done, true, false,
         TabSelection::all(), true},
        {"inverted: plain click combines", workingAndPriority, PanelTab::done, false, true,
         TabSelection(Tabs{PanelTab::working, PanelTab::done, PanelTab::priority}), true},
        {"inverted: command-click selects alone", workingAndPriority, PanelTab::done, true, true,
         TabSelection(Tabs{PanelTab::done}), true},
        {"combining on All selects the tab alone", TabSelection::all(), PanelTab::pending, true, false,
         TabSelection(Tabs{PanelTab::pending}), true},
        {"the one selected tab again", TabSelection(Tabs{PanelTab::done}), PanelTab::done, false, false,
         TabSelection(Tabs{PanelTab::done}), false},
    };
    for (const Case& each : cases) {
        PanelTabBar bar;
        bar.invertClick = each.invertClick;
        // combining() is true when exactly one of the held key and invertClick is set. Held with
        // invertClick off gives true, so Done joins Working and Priority; held with invertClick on
        // gives false, so Done is selected alone.
        const PanelTabBar::PressResult result =
            PanelTabBar::press(each.current, each.pressed, bar.combining(each.commandHeld));
        EXPECT_EQ(result.selection, each.expected) << each.name;
        EXPECT_EQ(result.changed, each.changed) << each.name;
    }
}

TEST(PanelTabBar, showsAllAndWorkingAlwaysAndTheOptionalTabsInCanonicalOrder) {
    EXPECT_EQ(PanelTabBar::visibleTabsInOrder({}), (std::vector<PanelTab>{PanelTab::all, PanelTab::working}));
    // Priority is passed first yet comes out last, so the order written by the caller has no
    // effect.
    EXPECT_EQ(PanelTabBar::visibleTabsInOrder({PanelTab::priority, PanelTab::pending}),
              (std::vector<PanelTab>{PanelTab::all, PanelTab::working, PanelTab::pending, PanelTab::priority}));

    PanelTabBar bar;
    bar.selection = TabSelection(Tabs{PanelTab::done});  // hidden, yet selected in storage
    const auto tabs = bar.tabs(english);
    // Stopping here on a wrong size keeps the indexing below in range. All is unlit as well, since
    // the stored selection still names a tab.
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_FALSE(tabs[0].selected);
    EXPECT_FALSE(tabs[1].selected);
}

TEST(PanelTabBar, countsUpToNinetyNineAndNeverForAll) {
    struct Case {
        PanelTab tab;
        long long count;
        std::string text;
    };
    const std::vector<Case> cases{
        {PanelTab::working, 0, "0"}, {PanelTab::pending, 7, "7"},   {PanelTab::done, 99, "99"},
        {PanelTab::done, 100, "99+"}, {PanelTab::priority, 250, "99+"}, {PanelTab::all, 12, ""},
    };
    // 99 is the last number written in full and 100 becomes 99+, while All gives an empty text
    // even for 12.
    for (const Case& each : cases) EXPECT_EQ(PanelTabBar::countText(each.tab, each.count), each.text);
}

TEST(PanelTabBar, givesEachTabItsAccessibilityAndTidyActions) {
    PanelTabBar bar;
    bar.visible = {PanelTab::pending, PanelTab::done, PanelTab::priority};
    bar.membership.working = {"w1"};
    bar.membership.pending = {"p1", "p2"};
    bar.membership.priority = {"star"};
    bar.selection = TabSelection(Tabs{PanelTab::working});
    // Set before there is an archive action, to show that arming alone opens no menu.
    bar.tabMenusArmed = true;

    // Without an archive action no tab can be tidied.
    auto tabs = bar.tabs(english);
    EXPECT_FALSE(model(tabs, PanelTab::pending).tidyPlan);
    EXPECT_FALSE(model(tabs, PanelTab::pending).menuOpens);
    EXPECT_EQ(model(tabs, PanelTab::pending).accessibilityActions.size(), 1u);

    // An empty function is enough: its presence is what gives the tabs their plans, and nothing in
    // this test runs it.
    bar.onArchiveTab = [](PanelTab) {};
    tabs = bar.tabs(english);

    const PanelTabBar::TabModel& all = model(tabs, PanelTab::all);
    EXPECT_TRUE(all.accessibilityActions.empty());
    EXPECT_EQ(all.accessibilityValue, "");
    EXPECT_EQ(all.countText, "");
    EXPECT_FALSE(all.selected);

    const PanelTabBar::TabModel& working = model(tabs, PanelTab::working);
    EXPECT_TRUE(working.selected);
    EXPECT_EQ(working.focusId, "tab-working");
    // The last value says whether the press combines. A plain click would select Working alone, so
    // the extra action is the combining press, which removes it because it is selected.
    EXPECT_EQ(working.accessibilityActions,
              (std::vector<PanelTabBar::AccessibilityAction>{
                  {"Remove from view", PanelTabBar::AccessibilityAction::Effect::press, true}}));

    const PanelTabBar::TabModel& pending = model(tabs, PanelTab::pending);
    EXPECT_EQ(pending.accessibilityValue, "2");
    EXPECT_EQ(pending.menuTitle, "Archive all 2 in Pending");
    EXPECT_TRUE(pending.menuOpens);
    // Pending is not selected, so the same combining press is worded as adding. The archive action
    // comes second and carries the words of the menu title.
    EXPECT_EQ(pending.accessibilityActions,
              (std::vector<PanelTabBar::AccessibilityAction>{
                  {"Add to view", PanelTabBar::AccessibilityAction::Effect::press, true},
                  {"Archive all 2 in Pending", PanelTabBar::AccessibilityAction::Effect::archive, false}}));

    // Done has a plan with nothing to archive: the menu (with its item disabled) but no tidy action.
    const PanelTabBar::TabModel& done = model(tabs, PanelTab::done);
    EXPECT_TRUE(done.tidyPlan);
    EXPECT_TRUE(done.menuOpens);
    EXPECT_FALSE(done.menuTitle);
    EXPECT_EQ(done.accessibilityActions.size(), 1u);

    EXPECT_FALSE(model(tabs, PanelTab::priority).tidyPlan) << "only Pending and Done can be tidied";

    // With the clicks swapped a plain click already combines, so the extra action becomes the one
    // that selects alone and its flag is false. The references taken above point into the old
    // models and must not be read after the next assignment.
    bar.invertClick = true;
    bar.tabMenusArmed = false;
    tabs = bar.tabs(english);
    EXPECT_FALSE(model(tabs, PanelTab::pending).menuOpens);
    EXPECT_EQ(model(tabs, PanelTab::working).accessibilityActions,
              (std::vector<PanelTabBar::AccessibilityAction>{
                  {"Show only this tab", PanelTabBar::AccessibilityAction::Effect::press, false}}));
}
