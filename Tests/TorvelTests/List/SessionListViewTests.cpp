#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/List/SessionListTestStore.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

class SessionListViewTest : public ChromeViewTest {
protected:
    // A live list scrolls within the panel's layout; a list drawn outside the panel is laid out whole.
    ViewHost show(SessionListTestStore& list, bool live, QSize size = {620, 700}) {
        list.settle();
        return ViewHost(QStringLiteral("List/SessionListView.qml"),
                        {{"appState", QVariant::fromValue<QObject*>(list.test.store.get())},
                         {"heightBudget", QVariant::fromValue<QObject*>(&list.budget)},
                         {"menusActive", live}},
                        size);
    }

    // Rows fade in when they arrive: the grab waits for the fade.
    static QImage grabSettled(const ViewHost& host, const QString& name) {
        torvel::testing::runEventLoopFor(0.4);
        return host.grab(name);
    }

    static QStringList texts(const ViewHost& host, const char* name) {
        QStringList found;
        for (QQuickItem* item : host.items(name)) {
            if (item->isVisible()) found << textOf(item);
        }
        return found;
    }
};

} // namespace

TEST_F(SessionListViewTest, drawsThePlateGroupHeadersCardsAndAFoldedStrip) {
    SessionListTestStore list;
    list.card("ask", "web", AgentActivity::needsInput);
    list.card("a1", "api", AgentActivity::working);
    list.card("a2", "api");
    list.card("w1", "web");
    list.card("z1", "zeta");
    ViewHost host = show(list, false);
    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    ASSERT_NE(shown, nullptr);
    shown->toggleCollapsed("zeta");
    host.settle();

    QQuickItem* tabs = host.item("panelTabBar");
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->height(), 39);
    EXPECT_EQ(textOf(host.item("needsYouTitle")), "NEEDS YOU");
    EXPECT_EQ(textOf(host.item("needsYouCount")), "1");
    EXPECT_EQ(texts(host, "groupHeaderTitle"), (QStringList{"API", "WEB"}));
    EXPECT_EQ(textOf(host.item("collapsedStripTitle")), "ZETA");
    EXPECT_EQ(host.item("collapsedStrip")->property("summary").toString(), "1 pending \u203A");
    EXPECT_EQ(textOf(host.item("collapsedStripCount")), "1");
    EXPECT_EQ(host.items("collapsedStripDot").size(), 1u);
    EXPECT_EQ(host.items("sessionCard").size(), 4u) << "the plate card and the three unfolded ones";
    EXPECT_EQ(texts(host, "identityTitle"), (QStringList{"api", "api", "web"})) << "the asking card shows its tag";
    EXPECT_EQ(texts(host, "stateWord"), (QStringList{"WORKING", "PENDING", "PENDING"}));

    const QImage image = grabSettled(host, QStringLiteral("SessionList-plate-groups-strip"));
    QQuickItem* plate = host.item("needsYouPlate");
    ASSERT_NE(plate, nullptr);
    const QPointF plateInside = plate->mapToScene(QPointF(plate->width() - 20, 12));
    EXPECT_TRUE(near(image.pixelColor(plateInside.toPoint()), over(TorvelTheme::plateFill, TorvelTheme::panelBottom), 6))
        << describe(image.pixelColor(plateInside.toPoint()));
    QQuickItem* strip = host.item("collapsedStripFace");
    const QPointF stripInside = strip->mapToScene(QPointF(strip->width() / 2, 4));
    EXPECT_TRUE(near(image.pixelColor(stripInside.toPoint()), over(ThemeColor(1, 1, 1, 0.025), TorvelTheme::panelBottom), 6))
        << describe(image.pixelColor(stripInside.toPoint()));
}

TEST_F(SessionListViewTest, clickingAHeaderFoldsItsGroupAndTheStripOpensItAgain) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    ViewHost host = show(list, true);
    ASSERT_NE(host.item("groupHeaderRow"), nullptr);
    ASSERT_NE(host.item("groupHeaderPin"), nullptr);
    EXPECT_FALSE(host.item("groupHeaderPin")->isVisible()) << "an unpinned header the pointer is not on shows no pin";
    host.click(host.item("groupHeaderRow"));
    host.settle();
    ASSERT_NE(host.item("collapsedStrip"), nullptr);
    EXPECT_TRUE(texts(host, "identityTitle").isEmpty());
    grabSettled(host, QStringLiteral("SessionList-folded-strip"));

    host.click(host.item("collapsedStrip"));
    host.settle();
    EXPECT_EQ(texts(host, "identityTitle").size(), 2);

    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    shown->togglePin(QStringLiteral("api"));
    host.settle();
    EXPECT_TRUE(host.item("groupHeaderPin")->isVisible()) << "a pinned group shows its pin";
}

TEST_F(SessionListViewTest, aPlateOfFourOrMoreCardsScrollsInsideItsOwnViewport) {
    SessionListTestStore list;
    for (int index = 0; index < 5; ++index) list.card("ask" + std::to_string(index), "api", AgentActivity::needsInput);
    list.card("a1", "api");
    ViewHost host = show(list, true, {620, 900});
    EXPECT_TRUE(list.controller.plateScrolls());
    QQuickItem* scroller = host.item("torvel.plate-scroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->property("interactive").toBool());
    EXPECT_LT(scroller->height(), scroller->property("documentHeight").toDouble());
    grabSettled(host, QStringLiteral("SessionList-scrolling-plate"));
}

TEST_F(SessionListViewTest, theArchiveDoorOpensTheArchivedListWhoseButtonsRestoreAndRemove) {
    SessionListTestStore list;
    list.card("a1", "api", AgentActivity::working);
    list.card("old", "web");
    list.card("older", "zeta");
    AppState& store = *list.test.store;
    ASSERT_TRUE(store.archiveSession("older", false));
    list.test.advance(7200);
    ASSERT_TRUE(store.archiveSession("old", false));
    list.test.advance(60);
    ViewHost host = show(list, true);
    host.settle();

    auto* popover = host.root()->findChild<QQuickWindow*>("archivedSessionsPopover");
    ASSERT_NE(popover, nullptr);
    EXPECT_FALSE(popover->isVisible());
    QQuickItem* door = host.item("tabBarDoor");
    ASSERT_NE(door, nullptr);
    host.root()->setProperty("archivedDoorOpen", true);
    host.settle();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_LE(popover->x() + popover->width(), host.view->x() + host.view->width())
        << "the door sits at the row's end, but its list stays over the panel";
    EXPECT_EQ(store.panelPopoversOpenCount(), 1);

    auto rows = [&] {
        std::vector<QQuickItem*> found;
        collectItems(popover->contentItem(), "archivedRow", found);
        return found;
    };
    ASSERT_EQ(rows().size(), 2u);
    QStringList shown;
    for (QQuickItem* text : rows().front()->findChildren<QQuickItem*>()) {
        if (text->property("text").isValid() && text->isVisible()) shown << text->property("text").toString();
    }
    EXPECT_TRUE(shown.contains("Archived 1m ago")) << shown.join(" | ").toStdString() << ": newest first";
    popover->grabWindow().save(QDir(artefactFolder()).filePath(QStringLiteral("archived-sessions-popover.png")));

    QQuickItem* restore = findItem(rows().front(), "archivedRestore");
    ASSERT_NE(restore, nullptr);
    clickAt(*popover, restore->mapToScene(QPointF(10, 10)));
    host.settle();
    EXPECT_FALSE(store.sessionMap().at("old").archived);
    ASSERT_EQ(rows().size(), 1u);

    QQuickItem* remove = findItem(rows().front(), "archivedRemove");
    ASSERT_NE(remove, nullptr);
    clickAt(*popover, remove->mapToScene(QPointF(10, 10)));
    host.settle();
    EXPECT_FALSE(store.sessionMap().contains("older"));
    EXPECT_FALSE(popover->isVisible()) << "the list closes when its last row goes";
    EXPECT_FALSE(host.root()->property("archivedDoorOpen").toBool());
    EXPECT_EQ(store.panelPopoversOpenCount(), 0);
}
