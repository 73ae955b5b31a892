/*
 * Draws the session list offscreen and checks its look and behaviour, from the plate of asking
 * cards and the group headers down to the footer. A test puts cards in a store, shows them, acts
 * by a click, an accessibility action, the store or the controller, and settles before it reads
 * items, heights or pixels. The test store's controller and the view's own one follow the same
 * store, so `list.settle()` serves the queued rebuild and `host.settle()` the drawing. After-glow
 * steps run on the test's clock, while QML animations run in the event loop.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelTests/List/SessionListTestStore.h"
#include "TorvelTests/List/SessionListViewHost.h"

#include "Support/EventLoop.h"
#include "Torvel/Menus/ContextMenuView.h"
#include "Torvel/Menus/HeaderMenuTracking.h"
#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Settings/SettingsManager.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Theme/TorvelTheme.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace torvel;
using namespace torvel::testing;

namespace {

// Under the usage rows, the panel's foot stands clear of the sheet's rounded corners.
constexpr double footPadding = 8;

class SessionListViewTest : public ChromeViewTest {
protected:
    // A live list scrolls within the panel's layout; a list drawn outside the panel is laid out whole.
    // The usage bridge's invitation is taken as dealt with unless a test asks for it. The settings
    // hold the app's registered defaults, as the app registers them at start ("showUsageStats" among them).
    ViewHost show(SessionListTestStore& list, bool live, QSize size = {620, 700}, bool bridgeInvitation = false) {
        // The defaults are registered before the flag is set, and both before the view is built,
        // so its first reading finds them. With `bridgeInvitation` left false the done flag is
        // true, and no invitation row adds to the footer heights that tests compare.
        SettingsManager::registerDefaults(*SettingsStore::defaults());
        SettingsStore::defaults()->set(!bridgeInvitation, "usageBridgeOfferDone");
        list.settle();
        // Unlike `showSettledList`, this does not wait for the rows to stand in place; a test
        // settles or waits for what it reads.
        return ViewHost(QStringLiteral("List/SessionListView.qml"),
                        {{"appState", QVariant::fromValue<QObject*>(list.test.appStateObject())},
                         {"heightBudget", QVariant::fromValue<QObject*>(&list.budget)},
                         {"menusActive", live}},
                        size);
    }

    // Rows fade in when they arrive: the grab waits for the fade.
    static QImage grabSettled(const ViewHost& host, const QString& name) {
        // An EXPECT, so the image is still taken when a row does not reach full opacity in time,
        // and the log carries the image's name.
        EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] { return rowsFadedIn(host.root()); })) << name.toStdString();
        return host.grab(name);
    }

    // Walks the whole tree under the item, since rows may sit at different depths. A tree without
    // rows counts as faded in.
    static bool rowsFadedIn(const QQuickItem* under) {
        for (const QQuickItem* child : under->childItems()) {
            if (child->objectName().startsWith(QStringLiteral("listRow:")) && child->opacity() < 1) return false;
            if (!rowsFadedIn(child)) return false;
        }
        return true;
    }

    // A stand-in for the usage panel's account list: a block of the given height.
    static std::unique_ptr<QQmlComponent> usageDocument(const ViewHost& host, int height) {
        auto component = std::make_unique<QQmlComponent>(host.view->engine());
        // The one `arg` call fills both places marked `%1`, so the block's implicit and actual
        // heights agree.
        component->setData(QStringLiteral("import QtQuick\nRectangle { objectName: \"fixtureUsage\"; color: \"#3366cc\"; "
                                          "implicitHeight: %1; height: %1 }")
                               .arg(height)
                               .toUtf8(),
                           QUrl());
        return component;
    }

    static QAccessibleActionInterface* actionsOf(QQuickItem* item) {
        // A missing item, or one with no accessible element, gives null, so callers that may meet
        // one assert before they use the result.
        QAccessibleInterface* element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return element ? element->actionInterface() : nullptr;
    }

    static QStringList texts(const ViewHost& host, const char* name) {
        QStringList found;
        for (QQuickItem* item : host.items(name)) {
            // Hidden items are left out, so a list compared with this holds what can be seen.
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
    // Not live, so the list is laid out whole and every unfolded card is there to count.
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
    // ZETA is missing here because a folded group is drawn as a strip with a title item of its
    // own, not as a header.
    EXPECT_EQ(texts(host, "groupHeaderTitle"), (QStringList{"API", "WEB"}));
    EXPECT_EQ(textOf(host.item("collapsedStripTitle")), "ZETA");
    EXPECT_EQ(host.item("collapsedStrip")->property("summary").toString(), "1 pending \u203A");
    EXPECT_EQ(textOf(host.item("collapsedStripCount")), "1");
    EXPECT_EQ(host.items("collapsedStripDot").size(), 1u);
    // One card on the plate, a1 and a2 in api and w1 in web make four; z1 is inside the folded
    // strip.
    EXPECT_EQ(host.items("sessionCard").size(), 4u) << "the plate card and the three unfolded ones";
    EXPECT_EQ(texts(host, "identityTitle"), (QStringList{"api", "api", "web"})) << "the asking card shows its tag";
    EXPECT_EQ(texts(host, "stateWord"), (QStringList{"WORKING", "PENDING", "PENDING"}));

    const QImage image = grabSettled(host, QStringLiteral("SessionList-plate-groups-strip"));
    QQuickItem* plate = host.item("needsYouPlate");
    ASSERT_NE(plate, nullptr);
    // The grab has one pixel per scene unit, so a scene point serves as a pixel position. The
    // point, 20 in from the right edge and 12 down, must meet bare plate, as text there would
    // change the colour.
    const QPointF plateInside = plate->mapToScene(QPointF(plate->width() - 20, 12));
    // The fill is translucent: the colour expected is the fill laid over the panel's lower colour,
    // and the pixel may differ from it by 6.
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
    // A folded group shows none of its cards, so no title is visible; opening the strip brings
    // both back.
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
    // Five cards ask, one more than the four at which the plate begins to scroll; a1 stays in a
    // group below it.
    for (int index = 0; index < 5; ++index) list.card("ask" + std::to_string(index), "api", AgentActivity::needsInput);
    list.card("a1", "api");
    ViewHost host = show(list, true, {620, 900});
    // Asked of the test store's controller, while the scroller below is the view's: both must come
    // to the same answer for the same cards.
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
    StoreCore& store = *list.test.store;
    ASSERT_TRUE(store.archive().archiveSession("older", false));
    // The card older is archived 7200 seconds before old, and the clock then runs 60 more. So old
    // reads "1m ago" and must come first, while older is at two hours and a minute.
    list.test.advance(7200);
    ASSERT_TRUE(store.archive().archiveSession("old", false));
    list.test.advance(60);
    ViewHost host = show(list, true);
    host.settle();

    // The list is a window of its own: its rows are searched under its content item, and clicks
    // take points in its scene, not the panel's.
    auto* popover = host.root()->findChild<QQuickWindow*>("archivedSessionsPopover");
    ASSERT_NE(popover, nullptr);
    EXPECT_FALSE(popover->isVisible());
    QQuickItem* door = host.item("tabBarDoor");
    ASSERT_NE(door, nullptr);
    // Opens the list by property, with no click on the door; the same property must read false
    // once the list has closed itself.
    host.root()->setProperty("archivedDoorOpen", true);
    host.settle();
    ASSERT_TRUE(popover->isVisible());
    EXPECT_LE(popover->x() + popover->width(), host.view->x() + host.view->width())
        << "the door sits at the row's end, but its list stays over the panel";
    // The store's count of open popovers must go up with the list and be back at 0 once it has
    // closed.
    EXPECT_EQ(store.popovers().panelPopoversOpenCount(), 1);

    // Collected anew on each call, since rows come and go and a kept pointer could outlive its
    // item.
    auto rows = [&] {
        std::vector<QQuickItem*> found;
        collectItems(popover->contentItem(), "archivedRow", found);
        return found;
    };
    ASSERT_EQ(rows().size(), 2u);
    QStringList shown;
    // The row's texts are gathered whatever items hold them: those that have a `text` property and
    // are visible.
    for (QQuickItem* text : rows().front()->findChildren<QQuickItem*>()) {
        if (text->property("text").isValid() && text->isVisible()) shown << text->property("text").toString();
    }
    EXPECT_TRUE(shown.contains("Archived 1m ago")) << shown.join(" | ").toStdString() << ": newest first";
    popover->grabWindow().save(QDir(artefactFolder()).filePath(QStringLiteral("archived-sessions-popover.png")));

    QQuickItem* restore = findItem(rows().front(), "archivedRestore");
    ASSERT_NE(restore, nullptr);
    clickAt(*popover, restore->mapToScene(QPointF(10, 10)));
    host.settle();
    // Restoring keeps the session in the map and clears its flag; removing, further down, takes
    // the session out of the map altogether.
    EXPECT_FALSE(store.sessionMap().at("old").archived);
    ASSERT_EQ(rows().size(), 1u);

    QQuickItem* remove = findItem(rows().front(), "archivedRemove");
    ASSERT_NE(remove, nullptr);
    clickAt(*popover, remove->mapToScene(QPointF(10, 10)));
    // The removed row fades out before it goes.
    EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] { return !store.sessionMap().contains("older"); }, 10));
    host.settle();
    EXPECT_FALSE(popover->isVisible()) << "the list closes when its last row goes";
    EXPECT_FALSE(host.root()->property("archivedDoorOpen").toBool());
    EXPECT_EQ(store.popovers().panelPopoversOpenCount(), 0);
}

TEST_F(SessionListViewTest, theArchivedListScrollsPastItsCapAndStaysOpenWhenItsRowsGoAnotherWay) {
    SessionListTestStore list;
    list.card("a1", "api", AgentActivity::working);
    StoreCore& store = *list.test.store;
    std::vector<std::string> archived;
    for (int index = 0; index < 12; ++index) {
        // Twelve cards, each in a folder of its own and archived as soon as it is added; a1 stays
        // out of the archive.
        const std::string id = "old" + std::to_string(index);
        list.card(id, "web" + std::to_string(index));
        ASSERT_TRUE(store.archive().archiveSession(id, false));
        archived.push_back(id);
    }
    ViewHost host = show(list, true);
    host.root()->setProperty("archivedDoorOpen", true);
    host.settle();
    auto* popover = host.root()->findChild<QQuickWindow*>("archivedSessionsPopover");
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), 260);
    QQuickItem* header = findItem(popover->contentItem(), "archivedHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("text").toString(), QStringLiteral("ARCHIVED"));
    QQuickItem* scroller = findItem(popover->contentItem(), "archivedScroller");
    ASSERT_NE(scroller, nullptr);
    // The scroller stops at 250 and scrolls the rest; the window's other parts must fit in the 100
    // that the popover check allows on top.
    EXPECT_EQ(scroller->height(), 250) << "twelve rows pass the cap";
    EXPECT_TRUE(scroller->property("interactive").toBool());
    EXPECT_LT(popover->height(), 250 + 100) << "the popover itself grows no taller";

    // The retention sweep, not a row's button, takes the rows away.
    for (const std::string& id : archived) store.archive().removeArchivedSession(id);
    // The rows went through the store with no button pressed, so the window stays and shows its
    // empty line in the scroller's place. After a row's own remove, as in the test above, it
    // closes instead.
    host.settle();
    EXPECT_TRUE(popover->isVisible()) << "only a row's own action closes the list";
    QQuickItem* empty = findItem(popover->contentItem(), "archivedEmpty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->property("text").toString(), QStringLiteral("Nothing archived"));
    EXPECT_FALSE(scroller->isVisible());
}

TEST_F(SessionListViewTest, theFooterScrollsALongUsageDocumentUnderItsCeilingAndReportsItsHeight) {
    SessionListTestStore list;
    list.card("a1", "api");
    // The usable height is set before the view exists, so the footer's ceiling is worked out from
    // 700 from the start.
    list.budget.setUsable(700);
    ViewHost host = show(list, true);
    QQuickItem* footer = host.item("sessionListFooter");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->height(), 0) << "without a reading the footer takes no room";
    EXPECT_EQ(list.budget.usageNaturalHeight(), 0);

    const std::unique_ptr<QQmlComponent> document = usageDocument(host, 300);
    // The property holds a bare pointer; the document stays owned by this test.
    host.set("usageFooterDocument", QVariant::fromValue<QObject*>(document.get()));
    host.settle();
    // The budget hears the full wish, 300 + 8 = 308, even where the scroller shows less. Told the
    // scroller's height instead, it could not know that more room was wanted.
    EXPECT_EQ(list.budget.usageNaturalHeight(), 300 + footPadding) << "the document's whole height and the foot, not the scroller's";
    QQuickItem* scroller = host.item("torvel.footer-scroller");
    ASSERT_NE(scroller, nullptr);
    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    ASSERT_GT(shown->footerCeiling(), 0);
    // Ceiling and padding bound the scroller: with a ceiling of 200 it may take at most 192, and
    // since 192 is less than 300 it must scroll. With a ceiling of 308 or more the document fits
    // and must not scroll.
    EXPECT_LE(scroller->height(), std::min(300.0, shown->footerCeiling() - footPadding)) << "the foot keeps its padding";
    EXPECT_EQ(scroller->property("interactive").toBool(), shown->footerCeiling() - footPadding < 300);
    const QImage image = grabSettled(host, QStringLiteral("SessionList-usage-footer"));
    const QPointF inside = scroller->mapToScene(QPointF(scroller->width() / 2, 4));
    EXPECT_TRUE(near(image.pixelColor(inside.toPoint()), QColor("#3366cc"), 6)) << describe(image.pixelColor(inside.toPoint()));

    // The setting alone must empty the footer: the document is still set, yet both the footer's
    // height and the reported wish drop to 0.
    SettingsStore::defaults()->set(false, "showUsageStats");
    host.settle();
    list.settle();
    EXPECT_EQ(footer->height(), 0) << "usage turned off";
    EXPECT_EQ(list.budget.usageNaturalHeight(), 0);
}

TEST_F(SessionListViewTest, theFooterOffersToUndoTheNewestArchiveAboveTheUsageAndItsUndoBringsTheCardBack) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("a2", "api");
    list.test.store->setSurface(IslandSurface::sessionList());
    ViewHost host = show(list, true);
    const std::unique_ptr<QQmlComponent> document = usageDocument(host, 40);
    host.set("usageFooterDocument", QVariant::fromValue<QObject*>(document.get()));
    host.settle();
    QQuickItem* notice = host.item("archiveUndoNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible()) << "nothing to undo yet";
    EXPECT_EQ(host.item("sessionListFooter")->height(), 40 + footPadding);

    // Archiving by hand brings up the offer. The list settles before the view, so the view is read
    // after the queued rebuild has run.
    list.test.store->archive().archiveSessionByHand(std::string("a2"));
    list.settle();
    host.settle();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->height(), 24);
    EXPECT_EQ(textOf(host.item("archiveUndoNoticeText")), QStringLiteral("Archived"));
    EXPECT_EQ(textOf(host.item("archiveUndoSeparator")), QStringLiteral(" \u00B7 "));
    QQuickItem* label = host.item("archiveUndoButtonLabel");
    EXPECT_EQ(textOf(label), QStringLiteral("Undo"));
    EXPECT_TRUE(label->property("font").value<QFont>().underline());
    EXPECT_EQ(host.item("archiveUndoButton")->height(), 24);
    QQuickItem* usage = host.item("fixtureUsage");
    ASSERT_NE(usage, nullptr);
    // The notice is 24 high and the usage starts right under it, so the footer is 24 + 40 + 8 =
    // 72, while the budget still hears 48.
    EXPECT_EQ(usage->mapToScene({0, 0}).y(), notice->mapToScene({0, 0}).y() + 24) << "the notice heads the footer";
    EXPECT_EQ(host.item("sessionListFooter")->height(), 64 + footPadding);
    EXPECT_EQ(list.budget.usageNaturalHeight(), 40 + footPadding) << "the notice's row is charged with the chrome, not as usage";
    // With the notice showing the charge is 24.5, and after the undo it is 0.5: the difference is
    // the notice's 24. Counted in the usage height as well, the row would be paid for twice.
    EXPECT_DOUBLE_EQ(PanelChromeCharge::current(0, list.test.store->archiveUndo(), 0), 24.5);
    // With 3 on each side the ring is 6 wider than the button.
    EXPECT_EQ(host.item("archiveUndoFocusRing")->width(), host.item("archiveUndoButton")->width() + 6)
        << "the focus ring stands 3 points outside the control";

    const QImage image = grabSettled(host, QStringLiteral("SessionList-undo-notice"));
    // The underlined word draws in the primary text colour somewhere over its row.
    const QRectF undoRect = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    // Counts the pixels in the word's rectangle whose lightness is over 160 of 255. Asking for
    // more than 10 shows that the word is there without tying the test to exact glyph shapes.
    int bright = 0;
    for (int x = int(undoRect.left()); x < int(undoRect.right()); ++x) {
        for (int y = int(undoRect.top()); y < int(undoRect.bottom()); ++y) {
            if (image.pixelColor(x, y).lightness() > 160) ++bright;
        }
    }
    EXPECT_GT(bright, 10) << "Undo is drawn";

    host.click(host.item("archiveUndoPress"));
    list.settle();
    host.settle();
    EXPECT_FALSE(list.test.store->sessionMap().at("a2").archived) << "the undo brought the card back";
    EXPECT_FALSE(notice->isVisible());
    EXPECT_DOUBLE_EQ(PanelChromeCharge::current(0, list.test.store->archiveUndo(), 0), 0.5);
}

TEST_F(SessionListViewTest, aSingleCardsFootOffersOnlyACardsArchive) {
    SessionListTestStore list;
    for (const char* id : {"a1", "a2", "a3"}) list.card(id, "api");
    list.controller.setOnlySessionId("a1");
    StoreCore& store = *list.test.store;
    // `archiveCards` runs first and its result goes into the batch that is offered, so the offer
    // covers a2 and a3 together. The list narrowed to a1 must not show it.
    store.archiveUndo().offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, store.archive().archiveCards({"a2", "a3"}, false)}, true);
    list.settle();
    EXPECT_TRUE(list.controller.undoNotice().isEmpty()) << "a batch is undone from the whole list";
    // Lifting the limit shows the same offer: hiding it did not use it up.
    list.controller.setOnlySessionId(std::nullopt);
    list.settle();
    EXPECT_EQ(list.controller.undoNotice(), QStringLiteral("2 archived"));
}

TEST_F(SessionListViewTest, aStillRenderingLaysTheUsageDocumentOutWhole) {
    SessionListTestStore list;
    list.card("a1", "api");
    ViewHost host = show(list, false, {620, 900});
    const std::unique_ptr<QQmlComponent> document = usageDocument(host, 300);
    host.set("usageFooterDocument", QVariant::fromValue<QObject*>(document.get()));
    host.settle();
    // A still list has no footer scroller at all, so the document's whole 300 and the foot's 8
    // make up the footer's height.
    EXPECT_EQ(host.item("torvel.footer-scroller"), nullptr);
    EXPECT_EQ(host.item("sessionListFooter")->height(), 300 + footPadding);
}

TEST_F(SessionListViewTest, theBridgeInvitationIsTheFootersLastRowUntilDealtWith) {
    SessionListTestStore list;
    list.card("a1", "api");
    // The last argument leaves the done flag false, which lets the invitation row show.
    ViewHost host = show(list, true, {620, 700}, true);
    const std::unique_ptr<QQmlComponent> document = usageDocument(host, 40);
    host.set("usageFooterDocument", QVariant::fromValue<QObject*>(document.get()));
    host.settle();
    QQuickItem* offer = host.item("usageBridgeOfferRow");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->isVisible());
    // The usage block is 40 high, so the invitation begins exactly where it ends.
    EXPECT_EQ(offer->mapToScene({0, 0}).y(), host.item("fixtureUsage")->mapToScene({0, 0}).y() + 40) << "under the usage";
    EXPECT_EQ(textOf(host.item("usageBridgeOfferText")), QStringLiteral("Your Claude Code limits can show here."));
    EXPECT_EQ(textOf(host.item("usageBridgeOfferAction")), QStringLiteral("Turn on…"));
    grabSettled(host, QStringLiteral("SessionList-bridge-invitation"));

    SettingsStore::defaults()->set(true, "usageBridgeOfferDone");
    // The row's model hears of the change a turn later.
    QQuickItem* footer = host.item("sessionListFooter");
    // Waits for the row and the height together, as the row can be hidden before the footer has
    // been laid out again. If the wait runs out, the two checks after it tell which part failed.
    EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] { return !offer->isVisible() && footer->height() == 40 + footPadding; }));
    EXPECT_FALSE(offer->isVisible());
    EXPECT_EQ(footer->height(), 40 + footPadding);
}

TEST_F(SessionListViewTest, headersAndStripsCarryTheirMarksAndNamedActions) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    // The parked card is what puts the priority mark on web's strip once the group is folded.
    list.card("w2", "web").parked = true;
    ViewHost host = show(list, true);
    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    shown->toggleCollapsed("web");
    host.settle();

    QQuickItem* hue = host.item("groupHeaderHue");
    ASSERT_NE(hue, nullptr);
    EXPECT_TRUE(hue->isVisible());
    EXPECT_EQ(hue->width(), 7);
    EXPECT_TRUE(host.item("collapsedStripPriority")->isVisible()) << "a folded group with a priority card";

    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(host.item("groupHeaderAccessibility"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(QAccessible::Name), "api");
    EXPECT_EQ(header->text(QAccessible::Value), "expanded");
    // api is the first group, so it can move down but not up; web is the last and can move up but
    // not down. The order of the names is compared too.
    ASSERT_TRUE(actionsOf(host.item("groupHeaderAccessibility")));
    EXPECT_EQ(actionsOf(host.item("groupHeaderAccessibility"))->actionNames(),
              (QStringList{"Collapse", "Archive group", "Move group down", "Pin"}));
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(host.item("collapsedStripAccessibility"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->text(QAccessible::Value), host.item("collapsedStrip")->property("summary").toString());
    EXPECT_EQ(actionsOf(host.item("collapsedStripAccessibility"))->actionNames(), (QStringList{"Archive group", "Pin", "Move group up"}));

    const QImage image = grabSettled(host, QStringLiteral("SessionList-header-marks"));
    // The mark is 7 wide, so 3.5 in is its middle, away from the edge where its colour blends into
    // the panel.
    const QPointF hueCentre = hue->mapToScene(QPointF(3.5, 3.5));
    EXPECT_TRUE(near(image.pixelColor(hueCentre.toPoint()), over(TorvelTheme::workspaceHue("api"), TorvelTheme::panelBottom), 8))
        << describe(image.pixelColor(hueCentre.toPoint()));

    // The actions are run by name, the way assistive tools call them. The view settles after each,
    // since an action can change which items exist for the next lookup.
    actionsOf(host.item("groupHeaderAccessibility"))->doAction("Pin");
    host.settle();
    EXPECT_TRUE(shown->sections().front().isUserPinned);
    actionsOf(host.item("groupHeaderAccessibility"))->doAction("Collapse");
    host.settle();
    // web was folded from the start, so folding api makes two strips.
    EXPECT_EQ(host.items("collapsedStrip").size(), 2u);
    // The first strip is api's. One archived row then shows that the action took this group alone,
    // as web would have brought two.
    actionsOf(host.items("collapsedStripAccessibility").front())->doAction("Archive group");
    host.settle();
    EXPECT_EQ(list.test.store->archive().archivedRowCount(), 1) << "the api group's one card";
}

TEST_F(SessionListViewTest, aFoldedStripDrawsItsPriorityMarkInThePreviewsStyleOrTheShippedOne) {
    SessionListTestStore list;
    list.card("w1", "web").parked = true;
    list.card("w2", "web");
    ViewHost host = show(list, true);
    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    shown->toggleCollapsed("web");
    host.settle();
    QQuickItem* mark = host.item("collapsedStripPriority");
    ASSERT_NE(mark, nullptr);
    // With no preview the mark is a bang in the parked colour, with no motion; once a preview is
    // cleared, `t` stands at 1 again.
    EXPECT_EQ(mark->property("glyph").toString(), QStringLiteral("bang"));
    EXPECT_EQ(mark->property("ink").value<QColor>(), qColor(TorvelTheme::parked));
    EXPECT_EQ(mark->property("motion").toString(), QString());

    const ThemeColor teal(0.2, 0.7, 0.7, 1);
    // The preview gives the strip a glyph, a colour and a motion held at 0.25, so the drawn phase
    // does not depend on time. The same item is read before and after: the style must change in
    // place.
    shown->setPreviewPriorityStrip(
        PriorityMarkPreview{PriorityMarkSeat::meta(), PriorityMarkGlyph::star, teal, PriorityMarkMotion{PriorityMarkMotion::Kind::breath, 0.25}});
    host.settle();
    EXPECT_EQ(mark->property("glyph").toString(), QStringLiteral("star"));
    EXPECT_EQ(mark->property("ink").value<QColor>(), qColor(teal));
    EXPECT_EQ(mark->property("motion").toString(), QStringLiteral("breath"));
    EXPECT_DOUBLE_EQ(mark->property("t").toDouble(), 0.25);

    shown->setPreviewPriorityStrip(std::nullopt);
    host.settle();
    EXPECT_EQ(mark->property("glyph").toString(), QStringLiteral("bang"));
    EXPECT_DOUBLE_EQ(mark->property("t").toDouble(), 1);
}

TEST_F(SessionListViewTest, aCompletionCardShowsWholeWithTheLinkToEverySessionUnderIt) {
    SessionListTestStore list;
    list.card("d1", "api");
    list.card("w1", "web");
    list.settle();
    // Built by hand because `show` has no place for `onlySessionId`, which narrows the view to d1
    // and leaves w1 out.
    ViewHost host(QStringLiteral("List/SessionListView.qml"),
                  {{"appState", QVariant::fromValue<QObject*>(list.test.appStateObject())},
                   {"heightBudget", QVariant::fromValue<QObject*>(&list.budget)},
                   {"menusActive", true},
                   {"onlySessionId", QStringLiteral("d1")}},
                  {620, 700});
    ASSERT_TRUE(torvel::testing::runEventLoopUntil([&] { return torvel::testing::listSettled(host); }, 10));
    QQuickItem* scroller = host.item("sessionListScroller");
    QQuickItem* card = host.item("cardRow");
    QQuickItem* link = host.item("sessionsExpandLink");
    ASSERT_TRUE(scroller);
    ASSERT_TRUE(card);
    ASSERT_TRUE(link);
    // The card's height goes to the panel's budget, whose answer sizes the list a turn later.
    const auto bottomIn = [&](QQuickItem* piece) {
        // In the scroller's own coordinates a piece is not cut off below when its lower edge is no
        // more than the scroller's height.
        return piece->mapRectToItem(scroller, QRectF(0, 0, piece->width(), piece->height())).bottom();
    };
    EXPECT_TRUE(torvel::testing::runEventLoopUntil(
        [&] { return bottomIn(card) <= scroller->height() && bottomIn(link) <= scroller->height(); }, 10));
    host.settle();
    EXPECT_TRUE(link->isVisible());
    // The rectangles are taken again after the wait, so a failure tells whether the card or the
    // link was cut off.
    const QRectF cardInView = card->mapRectToItem(scroller, QRectF(0, 0, card->width(), card->height()));
    const QRectF linkInView = link->mapRectToItem(scroller, QRectF(0, 0, link->width(), link->height()));
    EXPECT_LE(cardInView.bottom(), scroller->height()) << "the card's bottom is not cut off";
    EXPECT_GT(link->height(), 0);
    EXPECT_LE(linkInView.bottom(), scroller->height()) << "the link to every session can be seen";
    EXPECT_FALSE(host.item("thinScroller")->isVisible()) << "no scroll bar for one card";
    host.grab(QStringLiteral("SessionList-completion"));
}

// On X11 a menu takes the pointer: the panel must not fold under the header's menu.
TEST_F(SessionListViewTest, aGroupHeadersMenuHoldsTheIslandOpenWhileItTracks) {
    SessionListTestStore list;
    list.card("a1", "api");
    ViewHost host = show(list, true);
    auto* menu = qobject_cast<ContextMenuView*>(host.item("groupHeaderMenu"));
    ASSERT_TRUE(menu);
    std::function<void(bool)> tracking;
    // Stands in for showing a menu: it keeps the callback and at once reports tracking as begun.
    // The test then decides when the menu ends.
    menu->setPresenter([&](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)> onTracking) {
        EXPECT_FALSE(items.empty());
        tracking = std::move(onTracking);
        tracking(true);
    });
    // Sent straight to the menu item, so the local, scene and global positions are each worked out
    // from its point (5, 5).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), menu->mapToScene(QPointF(5, 5)),
                      menu->mapToGlobal(QPointF(5, 5)), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
    // Calling an empty `std::function` would throw, so the callback is asserted before the test
    // uses it.
    ASSERT_TRUE(tracking) << "a right click opens the header's menu";
    EXPECT_TRUE(HeaderMenuTracking::shared().anyOpen());
    // The open state is shared beyond this view, so it must be closed again before the test ends,
    // or it would carry over to later ones.
    tracking(false);
    EXPECT_FALSE(HeaderMenuTracking::shared().anyOpen());
}

TEST_F(SessionListViewTest, aFarCardIsAPlaceholderOfItsHeightUntilScrolledNear) {
    SessionListTestStore list;
    for (int index = 0; index < 40; ++index) {
        // Counting from 100 gives each id three digits, c100 to c139, so they sort by text as they
        // do by number.
        list.card("c" + std::to_string(100 + index), "api", AgentActivity::idle);
    }
    ViewHost host = show(list, true);
    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    ASSERT_NE(shown, nullptr);
    QQuickItem* scroller = host.item("sessionListScroller");
    ASSERT_NE(scroller, nullptr);
    const auto row = [&](const QString& id) -> QQuickItem* {
        for (QQuickItem* each : host.items("cardRow")) {
            if (each->property("sessionId").toString() == id) return each;
        }
        return nullptr;
    };
    // A row is built when it holds a `sessionCard`; the row itself exists either way, so the two
    // are counted apart below.
    const auto built = [](QQuickItem* cardRow) { return findItem(cardRow, QStringLiteral("sessionCard")) != nullptr; };
    ASSERT_EQ(host.items("cardRow").size(), 40u) << "every card keeps its row";
    ASSERT_TRUE(built(row("c100")));
    EXPECT_LT(host.items("sessionCard").size(), 40u) << "cards far below the visible part are not built";

    QQuickItem* last = row("c139");
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(built(last));
    EXPECT_TRUE(findItem(last, QStringLiteral("cardPlaceholder"))->isVisible());
    EXPECT_DOUBLE_EQ(last->height(), shown->cardHeightEstimate("c139")) << "a card never drawn holds its estimate";
    EXPECT_TRUE(shown->frames().frames().contains("c139")) << "the placeholder reports its frame for the drag";

    const auto scrollTo = [&](double contentY) {
        // Moving the content can build cards, whose real heights then change the layout again. So
        // the view settles, queued events run, and it settles once more before anything is read.
        scroller->setProperty("contentY", contentY);
        host.settle();
        QCoreApplication::processEvents();
        host.settle();
    };
    // The full extent less the visible height is the furthest the content scrolls. The extent
    // rests partly on estimates, so it is read again below, after the last card was built.
    scrollTo(scroller->property("contentHeight").toDouble() - scroller->height());
    ASSERT_TRUE(built(last)) << "scrolled near, the card is built";
    const double drawnHeight = last->height();
    const double extent = scroller->property("contentHeight").toDouble();
    EXPECT_GT(drawnHeight, 0);

    scrollTo(0);
    EXPECT_FALSE(built(last)) << "two viewports away the card goes again";
    EXPECT_DOUBLE_EQ(last->height(), drawnHeight) << "its placeholder keeps the height it was drawn at";
    // Cards built for the first time trade their estimate for their height; once every card near
    // either end was drawn, going back and forth leaves the extent as it is.
    const double measured = scroller->property("contentHeight").toDouble();
    // Cards built on the way trade an estimate for a true height, so a difference of up to 40 is
    // allowed here. On the next trip both ends have been drawn and the extent must not change.
    EXPECT_NEAR(measured, extent, 40);
    scrollTo(measured - scroller->height());
    EXPECT_DOUBLE_EQ(scroller->property("contentHeight").toDouble(), measured) << "the scroll extent stays";
    scrollTo(0);
    grabSettled(host, QStringLiteral("SessionList-placeholders-scrolled-back"));
}

TEST_F(SessionListViewTest, anAnsweredPlateCardCoolsInPlaceAndTheEmptiedPlateFoldsAwayUnderItsClip) {
    SessionListTestStore list;
    // With reduced motion on, the after-glow admits no cooling card, so it is switched off before
    // the card first asks.
    list.reduceMotion = false;
    list.card("a1", "api");
    list.card("ask", "web");
    const TimePoint start = list.test.now;
    list.setStatuses({{"ask", AgentActivity::needsInput}}, start);
    ViewHost host = show(list, true);
    SessionListController* shown = host.root()->property("controller").value<SessionListController*>();
    ASSERT_NE(shown, nullptr);
    // The view's controller gets the same after-glow as the store, so it follows `afterGlowClock`
    // and the cooling can be stepped by hand.
    shown->setReads(SessionListReads::standIn(list.resolution));
    host.settle();
    ASSERT_NE(host.item("plateCardRow"), nullptr);

    // The card is answered one second after it asked, and the clock at 0 begins its after-glow.
    list.setStatuses({{"ask", AgentActivity::working}}, addingSeconds(start, 1));
    list.afterGlowClock.advanceTo(0);
    host.settle();
    QQuickItem* cooling = host.item("plateCardRow");
    ASSERT_NE(cooling, nullptr) << "the answered card keeps its seat";
    // The card dims and greys over its fade.
    EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] {
        // The fade runs in the event loop, not on the test's clock, so it is waited for while that
        // clock stands still.
        return std::abs(cooling->opacity() - 0.5) <= 0.01 && std::abs(cooling->property("saturation").toDouble() - 0.15) <= 0.01;
    }));
    EXPECT_NEAR(cooling->opacity(), 0.5, 0.01);
    EXPECT_FALSE(cooling->isEnabled()) << "an after-glow takes no clicks";
    EXPECT_NEAR(cooling->property("saturation").toDouble(), 0.15, 0.01);
    grabSettled(host, QStringLiteral("SessionList-cooling-plate-card"));

    // At 0.3 the card has left and the empty plate keeps its height; at 0.7 it shrinks and fades;
    // at 0.92 it is hidden. Each step settles the list and then the view.
    list.afterGlowClock.advanceTo(0.3);
    list.settle();
    host.settle();
    QQuickItem* zone = host.item("needsYouZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isVisible()) << "the emptied plate is held in place";
    EXPECT_FALSE(host.item("needsYouCount")->isVisible()) << "an emptied plate shows no count";
    EXPECT_FALSE(host.item("needsYouSeparator")->isVisible());
    const double held = zone->height();
    EXPECT_GT(held, 20);
    // No clip yet: it comes on with the release, when the content would otherwise stick out of the
    // shrinking plate.
    EXPECT_FALSE(zone->clip());

    list.afterGlowClock.advanceTo(0.7);
    list.settle();
    host.settle();
    EXPECT_TRUE(zone->clip()) << "the plate releases under its clip";
    // The shrink, too, runs in the event loop and gets to nearly 0 while the clock still stands at
    // 0.7.
    EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] { return zone->height() <= 0.5 && zone->opacity() <= 0.01; }));
    EXPECT_NEAR(zone->height(), 0, 0.5);
    EXPECT_NEAR(zone->opacity(), 0, 0.01);

    list.afterGlowClock.advanceTo(0.92);
    list.settle();
    host.settle();
    EXPECT_FALSE(host.item("needsYouZone")->isVisible());
}

TEST_F(SessionListViewTest, aCardThatTurnedDoneStandsInTheJustDoneBlockUntilItsCrossOrActionDismissesIt) {
    SessionListTestStore list;
    list.card("a1", "api");
    list.card("w1", "web");
    StoreCore& store = *list.test.store;
    // The first refresh lets the store take in w1 while it is not done; the second then sees it
    // turn done, and that change seats it in the block.
    store.refreshDerivedState(list.test.now);
    store.sessions().at("w1").manuallyDone = true;
    store.refreshDerivedState(list.test.now);
    ViewHost host = show(list, true);

    EXPECT_EQ(texts(host, "justDoneTitle"), (QStringList{"JUST DONE"}));
    EXPECT_EQ(texts(host, "groupHeaderTitle"), (QStringList{"API"})) << "the emptied web group goes";
    const std::vector<QQuickItem*> cards = host.items("sessionCard");
    // w1 sits in the block and a1 in its group. In the lists taken here the front item belongs to
    // the block and the back one to the group, so the order of the items matters to each check.
    ASSERT_EQ(cards.size(), 2u);
    QQuickItem* api = host.items("groupHeaderRow").back();
    EXPECT_LT(cards.front()->mapToScene({0, 0}).y(), api->mapToScene({0, 0}).y()) << "the block sits above the groups";
    const std::vector<QQuickItem*> crosses = host.items("dismissJustDoneButton");
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_TRUE(crosses.front()->isVisible()) << "the seated card keeps its cross's seat";
    EXPECT_FALSE(crosses.back()->isVisible()) << "a grouped card has no just-done cross";

    const QImage image = grabSettled(host, QStringLiteral("SessionList-just-done-block"));
    // The block's card shows its tick in the just-done green; the grouped card's stays grey.
    const auto greenPixels = [&](QQuickItem* seat) {
        const QRectF area = seat->mapRectToScene(QRectF(0, 0, seat->width(), seat->height()));
        int green = 0;
        for (int y = int(area.top()); y < int(area.bottom()); ++y) {
            for (int x = int(area.left()); x < int(area.right()); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Green must exceed red by more than 60 and blue by more than 40. A grey has all
                // three nearly equal and does not count: (120, 120, 120) fails, while (40, 200,
                // 90) passes.
                if (pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 40) ++green;
            }
        }
        return green;
    };
    const std::vector<QQuickItem*> ticks = host.items("railTickSeat");
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_GT(greenPixels(ticks.front()), 10);
    EXPECT_EQ(greenPixels(ticks.back()), 0);
    // The block's card stands on the block's plate, which closes under it.
    // Rows outside the block build no slice at all: each would carry the light rule's glow.
    const std::vector<QQuickItem*> shown = host.items("justDonePlateSegment");
    ASSERT_EQ(shown.size(), 2u) << "the header's slice and the card's, and none for the groups' rows";
    const QRectF card = cards.front()->mapRectToScene(QRectF(0, 0, cards.front()->width(), cards.front()->height()));
    // The last slice is the card's. Its lower edge must meet the card's to within half a point, as
    // the plate closes there.
    const QRectF plate = shown.back()->mapRectToScene(QRectF(0, 0, shown.back()->width(), shown.back()->height()));
    EXPECT_NEAR(plate.bottom(), card.bottom(), 0.5);
    // Sampled 12 in from the card's left edge and 4 above its lower one, where the plate's fill
    // must show.
    const QColor behind = image.pixelColor(QPoint(int(card.left()) + 12, int(card.bottom()) - 4));
    EXPECT_TRUE(near(behind, over(TorvelTheme::justDonePlateFill, TorvelTheme::panelBottom), 6)) << describe(behind);

    QAccessibleActionInterface* actions = actionsOf(host.items("cardAccessibility").front());
    ASSERT_TRUE(actions);
    ASSERT_TRUE(actions->actionNames().contains("Dismiss from Just done")) << actions->actionNames().join(", ").toStdString();
    // Dismissing takes the card off the block, so web has a card again and its header comes back.
    actions->doAction("Dismiss from Just done");
    host.settle();
    list.settle();
    EXPECT_EQ(texts(host, "groupHeaderTitle"), (QStringList{"API", "WEB"}));
    EXPECT_TRUE(store.justDoneCards().justDone().seatIds().empty());
}

// The first group's header sits 4 points under what is above it (the list's own padding) and is
// padded 6 on top, not the 16 of the headers that follow another group, with or without a plate.
TEST_F(SessionListViewTest, theFirstGroupsHeaderSitsCloseUnderTheTabBarOrThePlate) {
    struct Case {
        const char* name;
        bool plate;
    };
    for (const Case& row : {Case{"tab bar", false}, Case{"plate", true}}) {
        SessionListTestStore list;
        // The asking card puts the plate between the tab bar and the groups. Its folder web has w1
        // as well, so there are two headers in both cases.
        if (row.plate) list.card("ask", "web", AgentActivity::needsInput);
        list.card("a1", "api", AgentActivity::working);
        list.card("w1", "web", AgentActivity::working);
        ViewHost host = show(list, true);
        host.settle();
        const std::vector<QQuickItem*> headers = host.items("groupHeaderRow");
        ASSERT_EQ(headers.size(), 2u) << row.name;
        QQuickItem* above = row.plate ? host.item("needsYouZone") : host.item("panelTabBar");
        const double aboveBottom = above->mapToScene(QPointF(0, above->height())).y();
        // The headers are told apart by where they stand, so the check does not lean on the order
        // in which items are found.
        const QQuickItem* first = headers.front()->mapToScene(QPointF()).y() < headers.back()->mapToScene(QPointF()).y()
                                      ? headers.front() : headers.back();
        const QQuickItem* second = first == headers.front() ? headers.back() : headers.front();
        EXPECT_DOUBLE_EQ(first->mapToScene(QPointF()).y(), aboveBottom + 4) << row.name;
        // The 29 is 6 above, a line of 16 and 7 under it; the 39 of the later header is the same
        // line and foot with 16 above: 16 + 16 + 7.
        EXPECT_DOUBLE_EQ(first->height(), 29) << row.name << ": 6 above the title's line, 7 under it";
        EXPECT_DOUBLE_EQ(second->height(), 39) << row.name << ": a later group keeps 16 above";
        grabSettled(host, QStringLiteral("SessionList-first-header-under-") + (row.plate ? "plate" : "tabs"));
    }
}
