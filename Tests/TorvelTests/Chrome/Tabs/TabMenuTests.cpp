#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Organization/TabTidyPlan.h"
#include "Torvel/Chrome/Tabs/TabMenuBuilder.h"
#include "Torvel/Chrome/Tabs/TabMenuWords.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

std::string english(std::string_view key) { return L10n::text(key, "en"); }

} // namespace

TEST(TabMenuWords, wordsTheTidyItemByWhatGoesAndWhatStays) {
    struct Case {
        TabTidyPlan plan;
        std::string title;
    };
    const std::vector<Case> cases{
        {{PanelTab::pending, {"a", "b", "c"}, 0}, "Archive all 3 in Pending"},
        {{PanelTab::pending, {"a"}, 0}, "Archive 1 in Pending"},
        {{PanelTab::done, {"a", "b", "c"}, 1}, "Archive 3 in Done · 1 marked stays"},
        {{PanelTab::done, {}, 2}, "Nothing to archive in Done · 2 marked stay"},
        {{PanelTab::pending, {}, 0}, "Nothing to archive in Pending"},
        {{PanelTab::done, {"a"}, 4}, "Archive 1 in Done · 4 marked stay"},
        {{PanelTab::working, {"a", "b"}, 0}, ""},
    };
    for (const Case& each : cases) EXPECT_EQ(TabMenuWords::title(each.plan, english), each.title);
}

TEST(TabMenuWords, aCardBothPinnedAndPriorityStaysOnce) {
    TabMembership membership;
    membership.done = {"d1", "d2"};
    membership.priority = {"d2"};
    const std::optional<TabTidyPlan> plan = tabTidyPlan(membership, {"d2"}, PanelTab::done);
    ASSERT_TRUE(plan);
    EXPECT_EQ(TabMenuWords::title(*plan, english), "Archive 1 in Done · 1 marked stays");
}

TEST(TabMenuBuilder, buildsOneItemThatArchivesTheTabOnlyWhenThereIsSomethingToArchive) {
    std::vector<PanelTab> archived;
    const auto onArchive = [&archived](PanelTab tab) { archived.push_back(tab); };

    const auto menu = TabMenuBuilder::build({PanelTab::pending, {"a", "b"}, 0}, english, onArchive);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* item = menu->actions().front();
    EXPECT_EQ(item->text().toStdString(), "Archive all 2 in Pending");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->shortcut().isEmpty());
    item->trigger();
    EXPECT_EQ(archived, std::vector<PanelTab>{PanelTab::pending});

    const auto idle = TabMenuBuilder::build({PanelTab::done, {}, 2}, english, onArchive);
    ASSERT_EQ(idle->actions().size(), 1);
    EXPECT_EQ(idle->actions().front()->text().toStdString(), "Nothing to archive in Done · 2 marked stay");
    EXPECT_FALSE(idle->actions().front()->isEnabled());

    const auto withoutAction = TabMenuBuilder::build({PanelTab::done, {"a"}, 0}, english, nullptr);
    withoutAction->actions().front()->trigger();  // does nothing, and must not fail
    EXPECT_EQ(archived.size(), 1u);
}
