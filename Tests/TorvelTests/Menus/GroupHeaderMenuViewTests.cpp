#include "Torvel/Menus/GroupHeaderMenuView.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/List/SessionListTestStore.h"
#include "TorvelTests/List/SessionListViewHost.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

class GroupHeaderMenuViewTest : public ChromeViewTest {
protected:
    // The menu view laid over the header or strip row of `key`, recording what it would show.
    GroupHeaderMenuView* recording(const ViewHost& host, const QString& key) {
        QQuickItem* row = findItem(host.root(), QStringLiteral("listRow:") + key);
        if (!row) return nullptr;
        auto* view = qobject_cast<GroupHeaderMenuView*>(findItem(row, "groupHeaderMenu"));
        if (!view) return nullptr;
        view->setPresenter([this](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)>) {
            shown.push_back(std::move(items));
        });
        return view;
    }

    static std::vector<std::string> titles(const std::vector<MenuItem>& items) {
        std::vector<std::string> found;
        for (const MenuItem& item : items) found.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
        return found;
    }

    std::vector<std::vector<MenuItem>> shown;
};

} // namespace

TEST_F(GroupHeaderMenuViewTest, aRightClickOnAHeaderOpensTheGroupsMenuAndItsItemsAct) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    ViewHost host = showSettledList(list);
    GroupHeaderMenuView* api = recording(host, "h:api");
    ASSERT_NE(api, nullptr);

    host.click(api, Qt::NoModifier, Qt::RightButton);
    host.settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(titles(shown[0]), (std::vector<std::string>{"Archive group", "-", "Move group down", "Collapse", "Pin"}))
        << "the first group cannot move up";
    EXPECT_EQ(host.item("collapsedStrip"), nullptr) << "the right click is no fold";
    host.grab(QStringLiteral("GroupHeaderMenu-header"));

    shown[0][2].run();
    runEventLoopFor(0.4);
    const std::vector<std::string> order{"web", "api"};
    EXPECT_EQ(list.test.store->panelArrangement().groupOrder().labels, order) << "the move reaches the stored order";

    GroupHeaderMenuView* moved = recording(host, "h:api");
    ASSERT_NE(moved, nullptr);
    host.click(moved, Qt::NoModifier, Qt::RightButton);
    host.settle();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(titles(shown[1]), (std::vector<std::string>{"Archive group", "-", "Move group up", "Collapse", "Pin"}));
    shown[1][4].run();
    EXPECT_EQ(list.test.store->panelArrangement().panelPins().pinnedWorkspaces, std::vector<std::string>{"api"})
        << "the pin is stored; pins: "
        << PanelPinsStore::list(PanelPinsStore::workspacesKey, *SettingsStore::defaults()).size();

    // A left click keeps folding the group; the strip's menu offers to expand it.
    host.click(findItem(host.root(), "listRow:h:web"));
    runEventLoopFor(0.4);
    ASSERT_NE(host.item("collapsedStrip"), nullptr);
    GroupHeaderMenuView* strip = recording(host, "s:web");
    ASSERT_NE(strip, nullptr);
    host.click(strip, Qt::NoModifier, Qt::RightButton);
    host.settle();
    ASSERT_EQ(shown.size(), 3u);
    const std::vector<std::string> stripItems = titles(shown[2]);
    EXPECT_NE(std::find(stripItems.begin(), stripItems.end(), "Expand"), stripItems.end());
    EXPECT_EQ(stripItems.back(), "Pin");

    shown[2][0].run();
    EXPECT_TRUE(list.test.store->sessionMap().at("w1").archived) << "the group's cards are archived";
}
