/*
 * Follows the tidy menu of a tab from its words to a real right click. A tidy plan is turned into
 * a title, the builder wraps that title and the archive action in one menu item, and the renderer
 * makes a native menu of it. The last tests load the tab bar itself, replace the presenter of its
 * menu views with one that records the items, and listen to the bar's signals to see which tab was
 * asked for.
 */
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Organization/Tabs/TabTidyPlan.h"
#include "Torvel/Chrome/Tabs/TabMenuBuilder.h"
#include "Torvel/Chrome/Tabs/TabMenuWords.h"
#include "Torvel/Menus/ContextMenuView.h"
#include "Torvel/Menus/MenuRenderer.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QAction>
#include <QMenu>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

std::string english(std::string_view key) { return L10n::text(key, "en"); }

} // namespace

TEST(TabMenuWords, wordsTheTidyItemByWhatGoesAndWhatStays) {
    struct Case {
        // Holds the tab, the ids that would be archived and the number of marked cards that stay
        // behind.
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
    // "All" appears when several cards go and none stays; a single card gives "Archive 1", and one
    // stayer turns three cards into "Archive 3". The verb follows the number that stays, 1 stays
    // but 4 stay. Working cannot be tidied, so its title is empty even with two ids.
    for (const Case& each : cases) EXPECT_EQ(TabMenuWords::title(each.plan, english), each.title);
}

TEST(TabMenuWords, aCardBothPinnedAndPriorityStaysOnce) {
    TabMembership membership;
    membership.done = {"d1", "d2"};
    membership.priority = {"d2"};
    // d2 is held back for two reasons, by the set passed here and by its priority mark, yet counts
    // as one stayer. That leaves d1 to archive.
    const std::optional<TabTidyPlan> plan = tabTidyPlan(membership, {"d2"}, PanelTab::done);
    ASSERT_TRUE(plan);
    EXPECT_EQ(TabMenuWords::title(*plan, english), "Archive 1 in Done · 1 marked stays");
}

TEST(TabMenuBuilder, buildsOneItemPerTabStateThatArchivesOnlyWhenThereIsSomethingToArchive) {
    struct Case {
        TabTidyPlan plan;
        std::string title;
        bool enabled;
    };
    const std::vector<Case> cases{
        {{PanelTab::pending, {"a", "b"}, 0}, "Archive all 2 in Pending", true},
        {{PanelTab::pending, {}, 0}, "Nothing to archive in Pending", false},
        {{PanelTab::done, {"a"}, 1}, "Archive 1 in Done · 1 marked stays", true},
        {{PanelTab::done, {}, 2}, "Nothing to archive in Done · 2 marked stay", false},
    };
    for (const Case& each : cases) {
        // Declared inside the loop and before the menu, because the action keeps a reference to it
        // and each case must start empty.
        std::vector<PanelTab> archived;
        const auto menu =
            TabMenuBuilder::build(each.plan, english, [&archived](PanelTab tab) { archived.push_back(tab); });
        // Stops the test before front() could be called on an empty menu.
        ASSERT_EQ(menu.size(), 1u) << each.title;
        const MenuItem& item = menu.front();
        EXPECT_EQ(item.kind, MenuItem::Kind::command);
        EXPECT_EQ(item.title, each.title);
        EXPECT_EQ(item.enabled, each.enabled) << each.title;
        EXPECT_FALSE(item.checked);
        // Called for the disabled items as well: enabled is a state for the menu to show, and
        // run() does not check it.
        item.run();
        EXPECT_EQ(archived, std::vector<PanelTab>{each.plan.tab}) << "the item names its own tab";
    }
}

TEST(TabMenuBuilder, rendersAChoosableItemWithoutShortcutAndIsInertWithoutAnAction) {
    std::vector<PanelTab> archived;
    const auto rendered = MenuRenderer::render(TabMenuBuilder::build(
        {PanelTab::pending, {"a", "b"}, 0}, english, [&archived](PanelTab tab) { archived.push_back(tab); }));
    ASSERT_EQ(rendered->actions().size(), 1);
    QAction* item = rendered->actions().front();
    EXPECT_EQ(item->text().toStdString(), "Archive all 2 in Pending");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->shortcut().isEmpty());
    // Goes through the native action, which proves that the renderer connected it to the item's
    // own action.
    item->trigger();
    EXPECT_EQ(archived, std::vector<PanelTab>{PanelTab::pending});

    // A null action must still give an item that can be triggered.
    const auto withoutAction = MenuRenderer::render(TabMenuBuilder::build({PanelTab::done, {"a"}, 0}, english, nullptr));
    withoutAction->actions().front()->trigger();  // does nothing, and must not fail
    EXPECT_EQ(archived.size(), 1u);
}

// The tab bar with a recording presenter on every tab's menu view; a shown menu's first item is
// chosen through the native menu when `choose` is set.
class TabMenuOnBar : public torvel::testing::ChromeViewTest {
protected:
    // Builds a bar with Working selected and three optional tabs visible. The host must not
    // outlive the fixture, because the presenter set below captures this and writes to its
    // members.
    std::unique_ptr<torvel::testing::ViewHost> makeBar(bool armed) {
        // d1 is both done and priority, so Done has a plan with nothing to archive and one card
        // that stays.
        const QVariantMap membership{{"working", QStringList{"w1"}},
                                     {"pending", QStringList{"p1", "p2", "p3"}},
                                     {"done", QStringList{"d1"}},
                                     {"priority", QStringList{"d1"}}};
        auto host = std::make_unique<torvel::testing::ViewHost>(
            QStringLiteral("Chrome/Tabs/PanelTabBar.qml"),
            QVariantMap{{"membership", membership},
                        {"visibleTabs", QStringList{"pending", "done", "priority"}},
                        {"selection", QStringList{"working"}},
                        {"tabMenusArmed", armed},
                        {"hasArchiveAction", true}},
            QSize(620, 39));
        std::vector<QQuickItem*> views;
        torvel::testing::collectItems(host->root(), QStringLiteral("tabMenu"), views);
        // Without this check a renamed menu view would leave the loop with nothing to do, and the
        // tests that expect no menu would pass for the wrong reason.
        EXPECT_FALSE(views.empty());
        for (QQuickItem* item : views) {
            auto* view = qobject_cast<ContextMenuView*>(item);
            EXPECT_NE(view, nullptr);
            if (!view) continue;
            view->setPresenter([this](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)> onTracking) {
                // Tracking is reported as begun before the choice and as ended after it, so the
                // action runs while the view believes its menu is open.
                onTracking(true);
                shown.push_back(items);
                if (choose) MenuRenderer::render(items)->actions().front()->trigger();
                onTracking(false);
            });
        }
        QObject::connect(host->root(), SIGNAL(archiveTabRequested(QString)), &archives, SLOT(recordText(QString)));
        // The signal has two arguments and the slot takes one, so only the first, the tab, is
        // recorded.
        QObject::connect(host->root(), SIGNAL(tabMenuRequested(QString, QString)), &opened, SLOT(recordText(QString)));
        QObject::connect(host->root(), SIGNAL(selectionPressed(QVariant)), &presses, SLOT(recordValue(QVariant)));
        return host;
    }

    // Searches inside the comfortable group, because the bar also has a tight group and a search
    // from the root could find a tab there.
    QQuickItem* tab(const torvel::testing::ViewHost& host, const char* name) const {
        return torvel::testing::findItem(host.item("tabGroupComfortable"), QLatin1String(name));
    }

    bool choose = false;
    std::vector<std::vector<MenuItem>> shown;
    torvel::testing::SignalRecorder archives;
    torvel::testing::SignalRecorder opened;
    torvel::testing::SignalRecorder presses;
};

TEST_F(TabMenuOnBar, aRightClickOnATidyTabOpensItsMenuAndTheChoiceAsksToArchiveThatTab) {
    auto host = makeBar(true);
    choose = true;
    host->click(tab(*host, "tab-pending"), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_EQ(shown[0][0].title, "Archive all 3 in Pending");
    EXPECT_TRUE(shown[0][0].enabled);
    // The choice reaches the bar's own signal with the tab's name, having passed through the
    // native menu.
    EXPECT_EQ(archives.values, QVariantList{QStringLiteral("pending")});
    EXPECT_EQ(opened.values, QVariantList{QStringLiteral("pending")});
    EXPECT_EQ(presses.count, 0) << "the menu's click is not a press of the tab";

    // Done's item is disabled, so from here the menu is only recorded and the archive count must
    // stay at 1.
    choose = false;
    host->click(tab(*host, "tab-done"), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1][0].title, "Nothing to archive in Done · 1 marked stays");
    EXPECT_FALSE(shown[1][0].enabled);
    EXPECT_EQ(archives.count, 1);
}

TEST_F(TabMenuOnBar, otherTabsPlainAndControlClicksAndADisarmedBarOpenNoMenu) {
    auto host = makeBar(true);
    for (const char* name : {"tab-all", "tab-working", "tab-priority"}) {
        host->click(tab(*host, name), Qt::NoModifier, Qt::RightButton);
    }
    EXPECT_TRUE(shown.empty()) << "only Pending and Done have a menu";

    // A plain click selects and a Control-click combines, on a tab whose menu is armed too.
    host->click(tab(*host, "tab-pending"));
    host->click(tab(*host, "tab-done"), Qt::ControlModifier);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(presses.count, 2);
    EXPECT_EQ(presses.values[0].toStringList(), QStringList{"pending"});
    // Working comes from the selection the bar was built with, not from the Pending click before.
    // The bar reports a press but does not adopt the result; its owner has to set the new
    // selection.
    EXPECT_EQ(presses.values[1].toStringList(), (QStringList{"working", "done"}));

    // A second bar writes to the same recorders, which works here because shown is still empty.
    auto disarmed = makeBar(false);
    disarmed->click(tab(*disarmed, "tab-pending"), Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(shown.empty());
}
