/*
 * Exercises the ways to place a card, by clicking its priority toggle and by choosing entries from
 * its menu. Two sessions in different folders give the list two groups. The menu() helper opens
 * the menu with a right click, collects its titles and can run one entry; the tests then read the
 * parked mark or the card's home from the store.
 */
#include "Torvel/Card/Views/SessionCardMenuView.h"
#include "Torvel/Card/Views/SessionCardModel.h"
#include "Torvel/L10n/TextLookup.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/Placement.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::ViewHost;

// A card of the list drawn offscreen, for its placement controls.
class SessionCardPlacement : public testing::ChromeViewTest {
protected:
    SessionCardPlacement() {
        // The last folder of the path names the group, so a1 belongs to "api" and its way home
        // reads "Back to api".
        for (const auto& [id, folder] : {std::pair{"a1", "api"}, std::pair{"w1", "web"}}) {
            fixture.addCard(id).cwd = std::string("/home/dev/") + folder;
        }
        store.setSessions(store.sessionMap());
    }

    std::unique_ptr<ViewHost> show(const std::string& id) {
        // There is room for one model only, and a second call destroys the first, so a view from
        // an earlier call must not be used after it.
        model = std::make_unique<SessionCardModel>(appState, id, SessionCardPresentation::Placement{.menusActive = true});
        return std::make_unique<ViewHost>(QStringLiteral("Card/SessionCard.qml"),
                                          QVariantMap{{"model", QVariant::fromValue(model.get())}}, QSize());
    }

    // The card menu's top-level titles and, when asked, the command titled `choose` run.
    std::vector<std::string> menu(ViewHost& host, const std::string& choose = {}) {
        auto* view = qobject_cast<SessionCardMenuView*>(host.item("cardMenuView"));
        std::vector<std::string> titles;
        if (!view) return titles;
        // Takes the place of the popup. It refers to this call's locals, so it is set anew each
        // time and has to run before menu() returns.
        view->setPresenter([&](std::vector<MenuItem> items, QPoint, int, std::function<void(bool)>) {
            for (const MenuItem& item : items) {
                titles.push_back(item.title);
                // An entry may have no command, so run is tested before it is called.
                if (item.title == choose && item.run) item.run();
            }
        });
        host.click(host.item("creatureColumn"), Qt::NoModifier, Qt::RightButton);
        host.settle();
        return titles;
    }

    static bool has(const std::vector<std::string>& titles, const std::string& title) {
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }

    // Declared first, so it is in place before the store is built and goes only after the store is
    // gone.
    testing::TemporarySettings settings;
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::unique_ptr<SessionCardModel> model;
};

TEST_F(SessionCardPlacement, thePriorityToggleAndTheMenuParkAndUnparkTheSession) {
    const auto host = show("a1");
    QQuickItem* toggle = host->item("priorityToggle");
    ASSERT_NE(toggle, nullptr);
    host->click(toggle);
    host->settle();
    EXPECT_TRUE(store.sessionMap().at("a1").parked);
    host->grab(QStringLiteral("SessionCard-priority-marked"));

    const TextLookup string = sharedTextLookup();
    std::vector<std::string> titles = menu(*host, string("unpark_session_menu"));
    // The titles were collected when the menu opened, while a1 was still parked, so parking is not
    // on offer even though the chosen entry has since cleared the mark.
    EXPECT_FALSE(has(titles, string("park_session_menu")));
    EXPECT_FALSE(store.sessionMap().at("a1").parked) << "the menu's item takes the mark away";

    titles = menu(*host, string("park_session_menu"));
    EXPECT_TRUE(store.sessionMap().at("a1").parked);
    host->click(toggle);
    host->settle();
    EXPECT_FALSE(store.sessionMap().at("a1").parked);
}

TEST_F(SessionCardPlacement, theMenuMovesTheCardToAnotherGroupAndBackToItsOwn) {
    const auto host = show("a1");
    const TextLookup string = sharedTextLookup();
    std::vector<std::string> titles = menu(*host);
    EXPECT_TRUE(has(titles, string("card_move_group")));
    EXPECT_FALSE(has(titles, "Back to api")) << "the card is in its own group";

    // Moved through the arrangement itself, so the menu is tested only for the way back.
    store.panelArrangement().moveConversation("a1", "web");
    EXPECT_TRUE(store.panelArrangement().cardHasHome("a1"));
    // The menu has to be opened again, as the earlier titles date from before the move.
    titles = menu(*host, "Back to api");
    EXPECT_TRUE(has(titles, "Back to api"));
    EXPECT_FALSE(store.panelArrangement().cardHasHome("a1")) << "the item sends the card back";
}

} // namespace
} // namespace torvel
