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

// Keeps the menus that were opened, in order, for the test to read and run.
class GroupHeaderMenuViewTest : public ChromeViewTest {
protected:
    // The menu view laid over the header or strip row of `key`, recording what it would show.
    GroupHeaderMenuView* recording(const ViewHost& host, const QString& key) {
        // Rows are found by object name: "h:api" is the header of the group api, and "s:web" the
        // strip that web folds into. A missing row or menu view gives null.
        QQuickItem* row = findItem(host.root(), QStringLiteral("listRow:") + key);
        if (!row) return nullptr;
        auto* view = qobject_cast<GroupHeaderMenuView*>(findItem(row, "groupHeaderMenu"));
        if (!view) return nullptr;
        // Must be set on each view that is clicked, as a header and a strip have views of their
        // own.
        view->setPresenter([this](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)>) {
            shown.push_back(std::move(items));
        });
        return view;
    }

    // Separators show as "-" and keep their place, so an index into the titles is also the index
    // of the item to run.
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

    // Index 2 is "Move group down", after "Archive group" and the separator.
    shown[0][2].run();
    const std::vector<std::string> order{"web", "api"};
    EXPECT_TRUE(runEventLoopUntil([&] { return list.test.store->panelArrangement().groupOrder().labels == order; }, 10));
    EXPECT_EQ(list.test.store->panelArrangement().groupOrder().labels, order) << "the move reaches the stored order";

    // The header is clicked where it stands once its row has glided to the new order.
    const auto top = [&](const char* key) { return findItem(host.root(), key)->mapToScene({0, 0}).y(); };
    // The store has the new order before the rows do; a click sent during the glide could miss the
    // header.
    ASSERT_TRUE(runEventLoopUntil([&] { return top("listRow:h:web") < top("listRow:h:api") && listSettled(host); }, 10))
        << "the list draws the new order";
    GroupHeaderMenuView* moved = recording(host, "h:api");
    host.click(moved, Qt::NoModifier, Qt::RightButton);
    host.settle();
    ASSERT_EQ(shown.size(), 2u);
    // Of two groups api is now the last, so the menu offers to move it up and no longer down.
    EXPECT_EQ(titles(shown[1]), (std::vector<std::string>{"Archive group", "-", "Move group up", "Collapse", "Pin"}));
    shown[1][4].run();
    EXPECT_EQ(list.test.store->panelArrangement().panelPins().pinnedWorkspaces, std::vector<std::string>{"api"})
        << "the pin is stored; pins: "
        << PanelPinsStore::list(PanelPinsStore::workspacesKey, *SettingsStore::defaults()).size();

    // A left click keeps folding the group; the strip's menu offers to expand it. The pin moved
    // the groups: the header is clicked where it comes to rest.
    ASSERT_TRUE(runEventLoopUntil([&] { return listSettled(host); }, 10));
    host.click(findItem(host.root(), "listRow:h:web"));
    // Folding replaces the header row "h:web" with the strip row "s:web", so the strip's
    // appearance marks the fold.
    ASSERT_TRUE(runEventLoopUntil([&] { return findItem(host.root(), "listRow:s:web") && listSettled(host); }, 10))
        << "the group folds into its strip";
    ASSERT_NE(host.item("collapsedStrip"), nullptr);
    GroupHeaderMenuView* strip = recording(host, "s:web");
    ASSERT_NE(strip, nullptr);
    host.click(strip, Qt::NoModifier, Qt::RightButton);
    host.settle();
    ASSERT_EQ(shown.size(), 3u);
    const std::vector<std::string> stripItems = titles(shown[2]);
    EXPECT_NE(std::find(stripItems.begin(), stripItems.end(), "Expand"), stripItems.end());
    EXPECT_EQ(stripItems.back(), "Pin");

    // The first item archives the whole group, and w1 is the one card in web.
    shown[2][0].run();
    EXPECT_TRUE(list.test.store->sessionMap().at("w1").archived) << "the group's cards are archived";
}
