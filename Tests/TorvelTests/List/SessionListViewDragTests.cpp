/*
 * Drives drags of cards and group headers through a live list view with mouse events, and checks
 * what shows while the button is held and what is left after the drop. A press, twelve moves and a
 * release go to the window, and the view settles after each. Two tests put a callback of their own
 * where the controller hands over a card move; the others let the drop reach the store and read
 * back the organisation document and the redrawn rows.
 */
#include "Torvel/Store/StoreCore.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "TorvelTests/List/SessionListTestStore.h"
#include "TorvelTests/List/SessionListViewHost.h"

#include "Support/EventLoop.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "TorvelCore/Organization/Order/CardConversationIdentity.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Organization/Grouping/PanelGrouping.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::testing;

namespace {

class SessionListViewDragTest : public ChromeViewTest {
protected:
    static ViewHost show(SessionListTestStore& list) { return showSettledList(list); }

    // The view is not handed `list.controller`; it has a controller of its own. Callbacks and
    // reads that a test replaces must be set on this one to affect the drag.
    static SessionListController* shownController(const ViewHost& host) {
        return host.root()->property("controller").value<SessionListController*>();
    }

    static void send(ViewHost& host, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // Qt names no button for a move, as none caused it; the held ones are in `buttons`, which
        // describes the state after the event. A release therefore passes `Qt::NoButton` there.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, host.view->mapToGlobal(at.toPoint()), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(host.view.get(), &event);
        host.settle();
    }

    // Presses at `from`, moves to `to` in small steps and stops there; the release is the caller's.
    static void dragTo(ViewHost& host, QPointF from, QPointF to) {
        send(host, QEvent::MouseButtonPress, from, Qt::LeftButton);
        constexpr int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            // The division is done on points, not on integers, so the steps are even: over 120
            // points each move goes 10, and the twelfth ends at `to`.
            send(host, QEvent::MouseMove, from + (to - from) * step / steps, Qt::LeftButton);
        }
    }

    static void release(ViewHost& host, QPointF at) { send(host, QEvent::MouseButtonRelease, at, Qt::NoButton); }

    // Drags the card row `dragged` onto the lower part of the card row `target` and drops it there.
    static void dropBelow(ViewHost& host, const QString& dragged, const QString& target) {
        QQuickItem* from = row(host, dragged);
        QQuickItem* onto = row(host, target);
        // A failed ASSERT returns from this helper, not from the calling test, which runs on
        // without the drop.
        ASSERT_NE(from, nullptr);
        ASSERT_NE(onto, nullptr);
        const QPointF start = from->mapToScene({from->width() / 3, from->height() / 2});
        // At 0.85 of its height the pointer is well past the target's middle, which asks for the
        // slot after it. The point is taken before the press, so it is where the target stood
        // before the drag began.
        const QPointF end = onto->mapToScene({onto->width() / 3, onto->height() * 0.85});
        dragTo(host, start, end);
        release(host, end);
    }

    static QQuickItem* row(const ViewHost& host, const QString& key) {
        return findItem(host.root(), QStringLiteral("listRow:") + key);
    }

    static QStringList headerTitles(const ViewHost& host) {
        QStringList titles;
        std::vector<QQuickItem*> found = host.items("groupHeaderTitle");
        // Items are found in tree order, which need not be the order drawn, so the titles are
        // sorted by their place in the scene.
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        for (QQuickItem* item : found) titles << textOf(item);
        return titles;
    }
};

} // namespace

TEST_F(SessionListViewDragTest, aCardDraggedBelowItsNeighbourIsMovedThere) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.card("w1", "web");
    ViewHost host = show(list);
    SessionListController* shown = shownController(host);
    ASSERT_NE(shown, nullptr);
    std::vector<MoveActions::CardMove> moves;
    // Takes the place of the handler that was set, so the test sees what the drop asks for. Each
    // call is collected, so a drop reported twice would fail the size check.
    shown->storeCardMove = [&](const MoveActions::CardMove& move, bool announce) {
        EXPECT_TRUE(announce) << "a drop is announced";
        moves.push_back(move);
    };
    QQuickItem* first = row(host, "c:a1");
    QQuickItem* second = row(host, "c:a2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    const QPointF from = first->mapToScene({first->width() / 3, first->height() / 2});
    const QPointF to = second->mapToScene({second->width() / 3, second->height() * 0.85});
    dragTo(host, from, to);
    EXPECT_TRUE(shown->dragInProgress());
    EXPECT_TRUE(host.item("dropLine")->isVisible()) << "a valid slot shows its line";
    EXPECT_FALSE(host.item("cardDropHalo")->isVisible()) << "no halo round the card's own group";
    EXPECT_GT(findItem(first, "liftedContent")->y(), 0) << "the dragged card follows the pointer";
    host.grab(QStringLiteral("SessionList-card-drag"));
    release(host, to);

    EXPECT_FALSE(shown->dragInProgress());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].sessionId, "a1");
    EXPECT_EQ(moves[0].from, "api");
    EXPECT_EQ(moves[0].to, "api");
    // Both drawn cards are listed, a1 too, but the seat is counted without a1: that leaves a2 at
    // 0, and the slot after it is 1.
    EXPECT_EQ(moves[0].amongDrawn, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(moves[0].seat, 1) << "the seat after its neighbour, counted without the card itself";
    EXPECT_FALSE(host.item("dropLine")->isVisible());
}

TEST_F(SessionListViewDragTest, aHeaderDraggedBelowTheNextGroupStoresTheNewGroupOrder) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    ViewHost host = show(list);
    ASSERT_EQ(headerTitles(host), (QStringList{"API", "WEB"}));
    QQuickItem* api = row(host, "h:api");
    QQuickItem* webCard = row(host, "c:w1");
    ASSERT_NE(api, nullptr);
    ASSERT_NE(webCard, nullptr);

    // Grips the header 8 above its lower edge and stops 4 below web's one card, past the end of
    // that group, so the slot asked for is after web.
    const QPointF from = api->mapToScene({api->width() / 2, api->height() - 8});
    const QPointF to = webCard->mapToScene({webCard->width() / 2, webCard->height() + 4});
    dragTo(host, from, to);
    EXPECT_TRUE(shownController(host)->dragInProgress());
    release(host, to);
    EXPECT_TRUE(runEventLoopUntil([&] { return headerTitles(host) == QStringList{"WEB", "API"}; }, 10))
        << "the list redraws the new order";

    const std::optional<OrganizationEnvelope> stored = PanelOrganizationStore::load(*SettingsStore::defaults());
    ASSERT_TRUE(stored.has_value()) << "the move reaches the organisation document";
    EXPECT_EQ(stored->groups, (std::vector<std::string>{"web", "api"}));
    EXPECT_EQ(headerTitles(host), (QStringList{"WEB", "API"}));
    // A click on a header folds its group, so the release that ends a drag must not count as one.
    EXPECT_EQ(host.item("collapsedStrip"), nullptr) << "the release on the header is no fold";
}

TEST_F(SessionListViewDragTest, aDropOnAnAppGroupShowsItsRefusalAndMovesNothing) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    // A Codex app card: the app group it heads is where the app keeps it.
    SessionSnapshot& app = list.test.addCard("c1");
    app.source = "codex";
    app.termBundleId = "com.openai.codex";
    ViewHost host = show(list);
    SessionListController* shown = shownController(host);
    // Groups are derived here with no pins, stored order or homes, so nothing a user arranged
    // decides where the app card is grouped.
    shown->reads.panelGroups = [](const SessionListReads::Sessions& sessions, const std::set<std::string>&) {
        return deriveLegacyPanelGroups(sessions, {}, PanelPins::none(), {}, PanelGroupOrder::none(),
                                       PanelCardOrder::none(), PanelCardHomes::none(), {}, false);
    };
    // The new read shows in a list built after it was set. The hover is put on and taken off
    // again, so none is left when the drag starts.
    shown->headerHovered(QStringLiteral("api"), true);
    shown->headerHovered(QStringLiteral("api"), false);
    const QString appHeader = QStringLiteral("h:") + QString::fromUtf8(PanelGrouping::codexAppHeader.data(),
                                                                        static_cast<qsizetype>(PanelGrouping::codexAppHeader.size()));
    ASSERT_TRUE(runEventLoopUntil([&] { return row(host, appHeader) != nullptr; }, 10)) << "the rebuilt list heads the app group";
    int moved = 0;
    // Set after the rebuild and before the press, so a move counted here comes from this drag.
    shown->storeCardMove = [&](const MoveActions::CardMove&, bool) { ++moved; };
    QQuickItem* dragged = row(host, "c:a1");
    QQuickItem* appCard = row(host, "c:c1");
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(appCard, nullptr);

    const QPointF from = dragged->mapToScene({dragged->width() / 3, dragged->height() / 2});
    const QPointF to = appCard->mapToScene({appCard->width() / 3, appCard->height() / 2});
    dragTo(host, from, to);
    QQuickItem* caption = host.item("dragCaption");
    ASSERT_NE(caption, nullptr);
    // The caption may come a while after the pointer stops, so the button stays down while the
    // loop runs.
    EXPECT_TRUE(runEventLoopUntil([&] { return caption->isVisible(); }, 10));
    EXPECT_TRUE(textOf(host.item("dragCaptionText")).endsWith("Cards can't move here."));
    EXPECT_FALSE(host.item("dropLine")->isVisible()) << "a refused group shows no landing";
    host.grab(QStringLiteral("SessionList-card-drag-refused"));
    release(host, to);

    EXPECT_EQ(moved, 0);
    EXPECT_FALSE(shown->dragInProgress());
}




TEST_F(SessionListViewDragTest, aDroppedCardLandsInTheStoredOrderAndCanBeUndone) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.card("w1", "web");
    list.test.store->setSurface(IslandSurface::sessionList());
    ViewHost host = show(list);
    dropBelow(host, "c:a1", "c:w1");

    const StoreCore::Sessions& sessions = list.test.store->sessionMap();
    // Homes and card orders are stored under the conversation's key, not the session id, so the
    // expected values go through the same derivation.
    const auto key = [&](const std::string& id) { return panelConversationIdentity(id, sessions.at(id)).storageKey(); };
    const auto rowAt = [&](const std::string& rowKey) {
        // Reads the rows afresh on each call, as the waits need. A key that is not in the list
        // gives the list's length, one past the last row. The rows are those of `list.controller`,
        // so the drop is seen by a second controller on the same store, not just by the view that
        // took it.
        const std::vector<std::string> keys = list.rowKeys();
        return std::find(keys.begin(), keys.end(), rowKey) - keys.begin();
    };
    EXPECT_TRUE(runEventLoopUntil([&] { return rowAt("c:w1") < rowAt("c:a1"); }, 10)) << "the drop reaches the list";
    const std::optional<OrganizationEnvelope> stored = PanelOrganizationStore::load(*SettingsStore::defaults());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->homes.at(key("a1")), "web");
    EXPECT_EQ(stored->cardOrder.at("web"), (std::vector<std::string>{key("w1"), key("a1")}))
        << "dropped below w1, the card is stored after it";
    const std::vector<std::string> keys = list.rowKeys();
    const auto at = [&](const std::string& rowKey) { return std::find(keys.begin(), keys.end(), rowKey) - keys.begin(); };
    EXPECT_LT(at("h:web"), at("c:w1"));
    EXPECT_LT(at("c:w1"), at("c:a1")) << "the list draws the stored order";

    // A card move leaves its receipt with the archive undo, so the same call takes it back.
    ASSERT_TRUE(list.test.store->archiveUndo().archiveUndoReceipt());
    list.test.store->archiveUndo().undoLastArchive();
    // After the drop the order was web's header, w1, a1; with a1 above that header it is out of
    // web again.
    EXPECT_TRUE(runEventLoopUntil([&] { return rowAt("c:a1") < rowAt("h:web"); }, 10)) << "the undo reaches the list";
    const std::vector<std::string> undone = list.rowKeys();
    const auto undoneAt = [&](const std::string& rowKey) {
        return std::find(undone.begin(), undone.end(), rowKey) - undone.begin();
    };
    EXPECT_LT(undoneAt("c:a1"), undoneAt("h:web")) << "the undo brings the card back to its group";
    EXPECT_FALSE(list.test.store->archiveUndo().archiveUndoReceipt()) << "nothing is left to undo";
}

TEST_F(SessionListViewDragTest, aGroupEmptiedByADropStaysWithItsLandingRowUntilTheIslandCollapses) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    list.test.store->setSurface(IslandSurface::sessionList());
    ViewHost host = show(list);
    // w1 is web's one card, so this drop leaves web with none.
    dropBelow(host, "c:w1", "c:a1");

    ASSERT_TRUE(runEventLoopUntil([&] { return host.item("arrangeLandingRow") != nullptr; }, 10))
        << "the emptied group shows where a card may land";
    EXPECT_EQ(headerTitles(host), (QStringList{"API", "WEB"})) << "the emptied group is still drawn";
    QQuickItem* landing = host.item("arrangeLandingRow");
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(textOf(host.item("arrangeLandingText")), QStringLiteral("Empty · drop a card here"));
    EXPECT_EQ(host.item("arrangeLandingText")->height(), 22);
    // Mapped into the row, the text's left edge is its inset: 12 from the row's own edge, wherever
    // the row is drawn.
    EXPECT_EQ(host.item("arrangeLandingText")->mapToItem(landing, {0, 0}).x(), 12);
    host.grab(QStringLiteral("SessionList-arrange-landing"));

    // Both changes come with no event loop between them: the collapse itself must end the hold,
    // even if nothing is drawn while collapsed.
    list.test.store->setSurface(IslandSurface::collapsed());
    list.test.store->setSurface(IslandSurface::sessionList());
    EXPECT_TRUE(runEventLoopUntil([&] { return host.item("arrangeLandingRow") == nullptr; }, 10))
        << "the hold ends with the panel's opening";
    EXPECT_EQ(headerTitles(host), QStringList{"API"});
}
