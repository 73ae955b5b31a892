/*
 * Checks the plan for clearing out a tab: which of its cards can be archived, in sorted order, and
 * how many stay because they are priority or pinned. Only Pending and Done have a plan; the other
 * tabs give no value.
 */
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

TEST(TabTidyPlan, archivesTheTabsCardsButPriorityAndPinnedOnesAndCountsEachStayerOnce) {
    TabMembership membership;
    membership.pending = {"p3", "p1", "p2"};
    membership.done = {"d2", "d1", "both", "pinned", "starred"};
    membership.priority = {"both", "starred", "elsewhere"};
    const std::set<std::string> pinned{"both", "pinned", "not-in-tab"};

    struct Case {
        PanelTab tab;
        std::optional<TabTidyPlan> expected;
    };
    // Done holds five cards: d1 and d2 can go, while both, pinned and starred stay, which makes 3.
    // The ids elsewhere and not-in-tab protect nothing here, so they are not counted.
    const std::vector<Case> cases{
        {PanelTab::pending, TabTidyPlan{PanelTab::pending, {"p1", "p2", "p3"}, 0}},
        // "both" is priority and pinned: one card staying, not two
        {PanelTab::done, TabTidyPlan{PanelTab::done, {"d1", "d2"}, 3}},
        {PanelTab::all, std::nullopt},
        {PanelTab::working, std::nullopt},
        {PanelTab::priority, std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(tabTidyPlan(membership, pinned, each.tab), each.expected) << PanelTabs::rawValue(each.tab);
    }
}

// A plan with nothing in it differs from no plan, which is kept for tabs that cannot be tidied.
TEST(TabTidyPlan, anEmptyTabStillHasAPlanWithNothingToArchive) {
    const std::optional<TabTidyPlan> plan = tabTidyPlan(TabMembership{}, {}, PanelTab::done);
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->archivable.empty());
    EXPECT_EQ(plan->staying, 0);
}
