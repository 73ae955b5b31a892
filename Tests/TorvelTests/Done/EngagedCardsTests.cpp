/*
 * Checks that a card with an open menu or popover keeps the place it was drawn in until it is let
 * go. The fixture puts the list on screen and reports a drawing; the tests then open and close
 * menus and read the captured places back. Capturing uses the last reported drawing, so the list
 * must be on screen and reported before a menu opens. The signal counter shows when a released
 * card is announced as having come to need the user.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Ids = std::set<std::string>;
using Menu = CardMenu;
using Group = RetainedPlace::Group;
using Plate = RetainedPlace::Plate;
using Block = RetainedPlace::Block;

// A store whose list is on screen, drawn as the test says.
class EngagedCardsTest : public ::testing::Test {
protected:
    // The signal is connected last, so moves counts what a test causes and nothing raised while
    // the cards and the drawing are set up.
    void SetUp() override {
        for (const char* id : {"a1", "b1", "b2", "b3", "p1", "done"}) fixture.addCard(id);
        store.setSurface(IslandSurface::sessionList());
        draw();
        QObject::connect(&store, &AppState::needsYouMovesChanged, [this] { ++moves; });
    }
    // b3 sits in two tabs, p1 is on the plate and in no tab, and the card named done is drawn
    // nowhere.
    void draw() {
        store.listReports().noteListOrder({{"A", {"a1"}}, {"B", {"b1", "b2", "b3"}}});
        store.listReports().noteListPlace({"A", "B"}, {"p1"});
        TabMembership membership;
        membership.working = {"a1", "b1", "b2", "b3"};
        membership.pending = {"b3"};
        store.listReports().setLastListMembership(membership);
    }
    SessionSnapshot& card(const std::string& id) { return store.sessions().at(id); }

    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    int moves = 0;
};

TEST_F(EngagedCardsTest, aMenuCapturesTheCardsDrawnPlaceAndClosingItForgetsThePlace) {
    store.cardEngagement().cardMenu(Menu::context("b3"), true);
    // b3 has index 2 among b1, b2, b3, and B has index 1 in the group order A, B, which gives the
    // 2 and the 1. Both tabs are kept because the membership lists b3 in both.
    const RetainedPlace expected{Group{"B", 2, 1}, {PanelTab::working, PanelTab::pending}};
    EXPECT_EQ(store.cardEngagement().retainedPlace("b3"), expected);
    EXPECT_EQ(store.cardEngagement().engagedPlaces(), (std::map<std::string, RetainedPlace>{{"b3", expected}}));
    EXPECT_EQ(store.cardEngagement().engagedRetention(), store.cardEngagement().engagedPlaces());
    EXPECT_EQ(store.cardEngagement().engagedCardTabs(), (std::map<std::string, std::set<PanelTab>>{{"b3", expected.tabs}}));

    store.cardEngagement().cardMenu(Menu::clock("p1"), true);
    EXPECT_EQ(store.cardEngagement().engagedPlaces().at("p1"), (RetainedPlace{Plate{0}, {}})) << "a plate card keeps its row, no tabs";

    store.cardEngagement().cardMenu(Menu::context("b3"), false);
    EXPECT_FALSE(store.cardEngagement().engagedPlaces().contains("b3"));
    // b3 never came to need the user, so letting it go announces nothing.
    EXPECT_EQ(moves, 0);
}

TEST_F(EngagedCardsTest, aGroupMissingFromTheDrawnOrderHasTheLastSeat) {
    // This report replaces the group order but leaves the card order, so b1 still has index 0
    // within B while B itself has no index. INT_MAX then sorts B after the groups that were drawn.
    store.listReports().noteListPlace({"A"}, {});
    EXPECT_EQ(store.cardEngagement().retainedPlace("b1"), (RetainedPlace{Group{"B", 0, INT_MAX}, {PanelTab::working}}));
    EXPECT_EQ(store.cardEngagement().retainedPlace("unknown"), std::nullopt);
}

TEST_F(EngagedCardsTest, severalMenusAndPopoversOfOneCardAreOneEngagement) {
    store.cardEngagement().cardMenu(Menu::context("b2"), true);
    draw();
    // b2 moves from index 1 to index 0 while its menu is open. A place taken again when the
    // popover opens would read 0, so the expected 1 proves that the second engagement reuses the
    // first capture.
    store.listReports().noteListOrder({{"B", {"b2", "b1", "b3"}}});
    store.popovers().panelPopoverDidOpen(PanelPopover::rename("b2"));
    EXPECT_EQ(store.cardEngagement().engagedPlaces().at("b2").mount, RetainedPlace::Mount(Group{"B", 1, 1})) << "captured once, at the first";
    store.cardEngagement().cardMenu(Menu::context("b2"), false);
    EXPECT_TRUE(store.cardEngagement().engagedPlaces().contains("b2")) << "the popover still engages it";
    store.popovers().panelPopoverDidClose(PanelPopover::rename("b2"), true, false);
    EXPECT_FALSE(store.cardEngagement().engagedPlaces().contains("b2"));
}

TEST_F(EngagedCardsTest, aCardThatCameToNeedTheUserArrivesOnThePlateWhenLetGoUnlessItWasOnIt) {
    store.cardEngagement().cardMenu(Menu::context("b1"), true);
    store.cardEngagement().cardMenu(Menu::context("p1"), true);
    card("b1").status = AgentActivity::needsInput;
    card("p1").status = AgentActivity::needsInput;
    // Both cards now ask while their menus are open. The refresh must leave b1 retained in its
    // group, since the announcement is put off until the menu closes.
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(moves, 0) << "an engaged card is not announced";
    EXPECT_EQ(store.cardEngagement().engagedRetention().at("b1").mount, RetainedPlace::Mount(Group{"B", 0, 1}));

    // Letting go compares the captured place with the card's present need: b1 was captured in a
    // group and now asks, so it arrives on the plate. p1 below was captured on the plate and has
    // no move to make.
    store.cardEngagement().cardMenu(Menu::context("b1"), false);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(store.listReports().needsYouArrivingIds(), Ids{"b1"});
    store.cardEngagement().cardMenu(Menu::context("p1"), false);
    EXPECT_EQ(moves, 1) << "a card that was on the plate is not announced again";
}

TEST_F(EngagedCardsTest, anEngagementBegunOffTheListRetainsAndSettlesNothing) {
    // With the list off screen there is no drawn place to capture. Closing the menu later
    // therefore has nothing to settle, even though b1 has begun to ask.
    store.setSurface(IslandSurface::collapsed());
    store.cardEngagement().cardMenu(Menu::context("b1"), true);
    EXPECT_TRUE(store.cardEngagement().engagedPlaces().empty());
    card("b1").status = AgentActivity::needsInput;
    store.cardEngagement().cardMenu(Menu::context("b1"), false);
    EXPECT_EQ(moves, 0);
}

TEST_F(EngagedCardsTest, theListLeavingForgetsEveryEngagementAndItsDrawingWithoutLettingGo) {
    store.cardEngagement().cardMenu(Menu::context("b1"), true);
    card("b1").status = AgentActivity::needsInput;
    // Leaving the list drops the open menus, the captured places and the reported drawing
    // together, and b1 is not announced although it is asking.
    store.setSurface(IslandSurface::collapsed());
    EXPECT_TRUE(store.cardEngagement().openCardMenus().empty());
    EXPECT_TRUE(store.cardEngagement().engagedPlaces().empty());
    EXPECT_TRUE(store.listReports().lastListPlate().empty());
    EXPECT_TRUE(store.listReports().lastListGroupOrder().empty());
    EXPECT_FALSE(store.cardActions().cardMenuOpen());
    // The menu's own close arrives after the engagement was forgotten. It must be ignored, or b1
    // would be announced for a list that is gone.
    store.cardEngagement().cardMenu(Menu::context("b1"), false);
    EXPECT_EQ(moves, 0);
}

TEST_F(EngagedCardsTest, aCardKeptInTheJustDoneBlockIsKeptOnlyWhileItHoldsItsSeat) {
    store.setSurface(IslandSurface::collapsed());
    card("done").manuallyDone = true;
    store.refreshDerivedState(fixture.now);
    store.setSurface(IslandSurface::sessionList());
    // Leaving the list cleared the last drawing, so it has to be reported again before a place can
    // be captured.
    draw();
    ASSERT_TRUE(store.justDoneCards().justDone().seatIds().contains("done"));
    store.cardEngagement().cardMenu(Menu::context("done"), true);
    EXPECT_EQ(store.cardEngagement().engagedRetention().at("done").mount, RetainedPlace::Mount(Block{}));

    // Dismissing takes the seat away while the menu stays open. The captured place outlives it,
    // but the retention leaves the card out, so this is where the two maps differ.
    store.justDoneCards().dismissJustDone(std::string("done"));
    ASSERT_FALSE(store.justDoneCards().justDone().seatIds().contains("done"));
    EXPECT_TRUE(store.cardEngagement().engagedPlaces().contains("done")) << "still engaged";
    EXPECT_TRUE(store.cardEngagement().engagedRetention().empty());
}

} // namespace
} // namespace torvel
