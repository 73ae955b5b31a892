/*
 * Checks the set of chosen tabs through its whole life: read from stored text, changed by taps,
 * reduced to the tabs on show, and written back. An empty set stands for the All tab, so All
 * itself is never kept as a member. That one rule decides many of the edge cases here, since
 * whatever removes the last tab leads back to All. The last test builds a selection from four
 * older-style flags instead of text.
 */
#include "TorvelCore/Organization/Tabs/TabSelection.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Tabs = std::set<PanelTab>;

} // namespace

TEST(PanelTab, rawValuesMatchExactlyAndVisibleTabsAlwaysHoldTheFixedOnes) {
    for (PanelTab tab : PanelTabs::allCases) EXPECT_EQ(PanelTabs::fromRaw(PanelTabs::rawValue(tab)), tab);
    // fromRaw neither ignores case nor trims; the trimming seen in the next test belongs to
    // fromStorageString.
    EXPECT_EQ(PanelTabs::fromRaw("Working"), std::nullopt);
    EXPECT_EQ(PanelTabs::fromRaw(" done"), std::nullopt);

    EXPECT_EQ(PanelTabs::visibleTabs(false, false, false), (Tabs{PanelTab::all, PanelTab::working}));
    // The three flags stand for pending, done and priority, in that order. All and working need no
    // flag.
    EXPECT_EQ(PanelTabs::visibleTabs(true, false, true),
              (Tabs{PanelTab::all, PanelTab::working, PanelTab::pending, PanelTab::priority}));
    EXPECT_EQ(PanelTabs::visibleTabs(true, true, true).size(), 5u);
}

TEST(TabSelection, parsesStoredTextForgivinglyAndWritesItInCanonicalOrder) {
    struct Case {
        std::string stored;
        Tabs tabs;
        std::string canonical;
    };
    // Names are trimmed, and blanks, repeats, unknown names and all are dropped without rejecting
    // the rest. Output follows a fixed order, not the stored one, so equal selections give equal
    // text.
    const std::vector<Case> cases{
        {"", {}, ""},
        {"all", {}, ""},
        {"  done \t,working,,Working,bogus", {PanelTab::working, PanelTab::done}, "working,done"},
        {"priority, working", {PanelTab::working, PanelTab::priority}, "working,priority"},
        {",,pending,pending,", {PanelTab::pending}, "pending"},
        {"all,done\n", {PanelTab::done}, "done"},
        {"priority,done,pending,working", {PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority},
         "working,pending,done,priority"},
    };
    for (const Case& c : cases) {
        const TabSelection selection = TabSelection::fromStorageString(c.stored);
        EXPECT_EQ(selection.tabs, c.tabs) << c.stored;
        EXPECT_EQ(selection.storageString(), c.canonical) << c.stored;
    }
}

TEST(TabSelection, neverHoldsAllAndContainsAllOnlyWhenEmpty) {
    const TabSelection selection(Tabs{PanelTab::all, PanelTab::done});
    EXPECT_EQ(selection.tabs, (Tabs{PanelTab::done}));
    // All means that nothing narrower is chosen, so it is contained only while the set is empty.
    EXPECT_FALSE(selection.contains(PanelTab::all));
    EXPECT_TRUE(selection.contains(PanelTab::done));
    EXPECT_TRUE(TabSelection::all().contains(PanelTab::all));
    EXPECT_FALSE(TabSelection::all().contains(PanelTab::working));
    EXPECT_EQ(TabSelection(Tabs{PanelTab::all}), TabSelection::all());
}

TEST(TabSelection, tapsSelectAloneOrToggleWhenCombining) {
    struct Case {
        Tabs before;
        PanelTab tapped;
        bool combining;
        Tabs after;
    };
    // Tapping All clears the set even when combining. Combining toggles, so removing the last tab
    // falls back to All, whereas a plain tap on the only chosen tab leaves it chosen.
    const std::vector<Case> cases{
        {{PanelTab::working}, PanelTab::all, true, {}},
        {{PanelTab::working, PanelTab::pending}, PanelTab::done, false, {PanelTab::done}},
        {{PanelTab::pending}, PanelTab::pending, true, {}},
        {{}, PanelTab::pending, true, {PanelTab::pending}},
        {{PanelTab::working}, PanelTab::done, true, {PanelTab::working, PanelTab::done}},
        {{PanelTab::working, PanelTab::done}, PanelTab::done, true, {PanelTab::working}},
        {{PanelTab::done}, PanelTab::done, false, {PanelTab::done}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabSelection(c.before).tapped(c.tapped, c.combining).tabs, c.after)
            << PanelTabs::rawValue(c.tapped) << " combining " << c.combining;
    }
}

TEST(TabSelection, sanitizingKeepsShownAndFixedTabs) {
    const TabSelection everything(Tabs{PanelTab::working, PanelTab::pending, PanelTab::done, PanelTab::priority});
    // Working survives even when the shown set is empty, because it is a fixed tab.
    EXPECT_EQ(everything.sanitized({}).tabs, (Tabs{PanelTab::working}));
    EXPECT_EQ(everything.sanitized({PanelTab::all, PanelTab::working, PanelTab::done}).tabs,
              (Tabs{PanelTab::working, PanelTab::done}));
    // Priority is not on show here, and dropping it leaves the set empty, so the user lands on All
    // rather than on a tab that is not there.
    EXPECT_TRUE(TabSelection(Tabs{PanelTab::priority}).sanitized({PanelTab::pending}).isAll());
}

TEST(TabSelection, migratesTheFocusLens) {
    struct Case {
        bool lens, working, pending, priority;
        Tabs tabs;
    };
    // With the lens off the other three flags are ignored, even if all are set. With it on but no
    // flag set, the result is again All.
    const std::vector<Case> cases{
        {false, true, true, true, {}},
        {false, false, false, false, {}},
        {true, true, false, true, {PanelTab::working, PanelTab::priority}},
        {true, false, true, false, {PanelTab::pending}},
        {true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabSelection::migrated(c.lens, c.working, c.pending, c.priority).tabs, c.tabs)
            << c.lens << c.working << c.pending << c.priority;
    }
}
