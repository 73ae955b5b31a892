/*
 * Drives a session card's context menu, from the data it is built from to the gestures that open
 * it. The first test builds menus straight from a host and counts the calls to its resolvers. The
 * others load a small QML window, where a catcher carries the host and the opener to the view, and
 * a presenter that only records takes the place of the native menu. Setup joins these before a
 * test acts, and settle() runs the event loop so that queued openings reach the presenter before
 * the checks.
 */
#include "Torvel/Card/Views/SessionCardMenuCatcher.h"
#include "Torvel/Card/Views/SessionCardMenuOpener.h"
#include "Torvel/Card/Views/SessionCardMenuView.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Menus/SessionCardMenuHost.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace torvel;

const TextLookup english = [](std::string_view key) { return L10n::text(key, "en"); };

// Searches submenus as well, so a move destination is found although it sits a level down.
bool holds(const std::vector<MenuItem>& items, const std::string& title) {
    for (const MenuItem& item : items) {
        if (item.title == title || holds(item.children, title)) return true;
    }
    return false;
}

struct Counting {
    int destinations = 0;
    int groupTitle = 0;
    int reminder = 0;
};

// The resolvers keep a reference to counts, so it must outlive the host and each copy of it.
SessionCardMenuHost countingHost(Counting& counts, bool movedHome) {
    SessionCardMenuHost host;
    host.model.sessionId = "s-1";
    host.model.source = "claude";
    host.model.sourceLabel = "Claude Code";
    host.model.canRename = true;
    host.model.movedHome = movedHome;
    host.actions.onMoveToGroup = [](const std::string&) {};
    host.resolveMoveDestinations = [&counts] {
        ++counts.destinations;
        return std::vector<PanelConversationDestination>{{"g-9", "Later"}};
    };
    host.resolveBackToGroupTitle = [&counts] {
        ++counts.groupTitle;
        return std::optional<std::string>("skerrow");
    };
    host.resolveReminderMenu = [&counts] {
        ++counts.reminder;
        return std::optional<ReminderMenuModel>();
    };
    return host;
}

TEST(SessionCardMenuHost, resolvesTheCostlyPartsOnlyWhenAMenuIsBuilt) {
    Counting counts;
    const SessionCardMenuHost host = countingHost(counts, true);
    EXPECT_EQ(counts.destinations + counts.groupTitle + counts.reminder, 0) << "making the host resolves nothing";
    const std::vector<MenuItem> menu = host.makeMenu(english);
    EXPECT_EQ(counts.destinations, 1);
    EXPECT_EQ(counts.groupTitle, 1);
    EXPECT_EQ(counts.reminder, 1);
    EXPECT_TRUE(holds(menu, "Later"));
    host.makeMenu(english);
    EXPECT_EQ(counts.destinations, 2) << "once per opening";

    // A card that never left its group asks for no group title.
    Counting unmoved;
    countingHost(unmoved, false).makeMenu(english);
    EXPECT_EQ(unmoved.groupTitle, 0);
    EXPECT_EQ(unmoved.destinations, 1);
}

// A card face that counts plain clicks, with the menu view laid over it.
class MenuViewOnCard : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window exists, hence once for the suite
    // and not in SetUp. Software rendering needs no GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override {
        // The view is given no text lookup here, so the shared language is fixed to match the
        // English titles in the checks.
        L10n::shared().setLanguage("en");
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The menu view comes after the MouseArea and so lies on top of it. A plain click raises
        // the counter only when the view lets it through.
        component.setData("import QtQuick\nimport QtQuick.Window\nimport Torvel.Card\n"
                          "Window { width: 200; height: 100; visible: true\n"
                          "  property int clicks: 0\n"
                          "  MouseArea { anchors.fill: parent; onClicked: clicks += 1 }\n"
                          "  SessionCardMenuView { objectName: \"menuView\"; anchors.fill: parent } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        // Load errors are reported before the window is required, so a broken import names its
        // cause instead of just a null window.
        for (const QQmlError& error : component.errors()) ADD_FAILURE() << error.toString().toStdString();
        ASSERT_TRUE(window);
        view = window->findChild<SessionCardMenuView*>(QStringLiteral("menuView"));
        ASSERT_TRUE(view);
        host = countingHost(counts, false);
        host.onTracking = [this](bool open) { tracking.push_back(open); };
        catcher.setHost(host);
        catcher.setOpener(&opener);
        view->setCatcher(&catcher);
        // Records what would be shown and returns at once, where a real popup could wait for a
        // choice.
        view->setPresenter([this](std::vector<MenuItem> items, QPoint, int openingOn, std::function<void(bool)> onTracking) {
            shown.push_back(items);
            openedOn.push_back(openingOn);
            // As the native menu does: tracking opens, a choice may run, then it closes.
            onTracking(true);
            onTracking(false);
        });
        settle();
    }

    void settle() {
        // Handling one event may post another, so a single pass could leave an opening still
        // queued.
        for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
    }

    void click(Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        torvel::testing::clickAt(*window, QPointF(100, 50), modifiers, button);
        settle();
    }

    int cardClicks() const { return window->property("clicks").toInt(); }

    // Declared before window so that it is destroyed after it: QML objects must not outlive their
    // engine.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    SessionCardMenuView* view = nullptr;
    SessionCardMenuOpener opener;
    SessionCardMenuCatcher catcher;
    Counting counts;
    SessionCardMenuHost host;
    std::vector<bool> tracking;
    std::vector<std::vector<MenuItem>> shown;
    std::vector<int> openedOn;
};

TEST_F(MenuViewOnCard, opensOnTheMenuGesturesAndLeavesPlainClicksToTheCard) {
    click(Qt::LeftButton);
    EXPECT_EQ(cardClicks(), 1);
    EXPECT_TRUE(shown.empty());

    click(Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(holds(shown[0], "Rename session…"));
    EXPECT_EQ(tracking, (std::vector<bool>{true, false}));

    click(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(cardClicks(), 1) << "a control-click is the menu's, not the card's";
    EXPECT_EQ(counts.destinations, 2) << "resolved once per opening";

    // The latest host is the one a menu shows.
    SessionCardMenuHost renamed = host;
    // The copy keeps the same counters and tracking callback; only the rename permission differs.
    renamed.model.canRename = false;
    catcher.setHost(renamed);
    click(Qt::RightButton);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(holds(shown[2], "Rename session…"));

    view->setActive(false);
    click(Qt::RightButton);
    click(Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(shown.size(), 3u) << "an inactive card has no menu";
    // Three openings gave two values each, and the two clicks on the inactive view added none.
    EXPECT_EQ(tracking.size(), 6u);
}

TEST_F(MenuViewOnCard, popsInPlaceOnlyInAShownWindow) {
    // True means the request was accepted, not that the menu is open yet.
    EXPECT_TRUE(view->popMenuInPlace(QStringLiteral("Rename session…")));
    EXPECT_TRUE(shown.empty()) << "it opens on a later turn";
    settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(openedOn[0], 0);
    EXPECT_EQ(shown[0][static_cast<std::size_t>(openedOn[0])].title, "Rename session…");

    EXPECT_TRUE(view->popMenuInPlace(QStringLiteral("No such item")));
    settle();
    ASSERT_EQ(shown.size(), 2u);
    // An unknown title does not stop the menu; it opens with -1, which means no row to open on.
    EXPECT_EQ(openedOn[1], -1);

    window->hide();
    settle();
    EXPECT_FALSE(view->popMenuInPlace());
    settle();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(MenuViewOnCard, showMenuActionOpensItAtTheCorner) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(accessible);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(openedOn[0], -1);
    EXPECT_EQ(tracking, (std::vector<bool>{true, false}));

    window->hide();
    settle();
    // The interface fetched earlier is used again, so the hidden window has to be noticed when the
    // action runs.
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    settle();
    EXPECT_EQ(shown.size(), 1u) << "a hidden panel shows no menu";
    view->setActive(false);
    EXPECT_TRUE(actions->actionNames().isEmpty());
}

TEST_F(MenuViewOnCard, theOpenerReachesTheCurrentViewAndNoneOnceItIsGone) {
    EXPECT_EQ(opener.view(), view);
    EXPECT_TRUE(opener.popMenuInPlace());
    settle();
    EXPECT_EQ(shown.size(), 1u);

    // The card's next view takes the same opener over.
    auto next = std::make_unique<SessionCardMenuView>();
    // Setting the catcher is what makes the opener point at this view; the earlier view is still
    // alive but loses its place.
    next->setCatcher(&catcher);
    EXPECT_EQ(opener.view(), next.get());
    next.reset();
    // The opener does not fall back to the earlier view, so it reports no view and refuses to pop.
    EXPECT_EQ(opener.view(), nullptr);
    EXPECT_FALSE(opener.popMenuInPlace());
    settle();
    EXPECT_EQ(shown.size(), 1u);
}

} // namespace
