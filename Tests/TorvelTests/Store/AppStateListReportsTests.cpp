/*
 * Checks which cards count as arriving on the needs-you plate while the session list is open. Each
 * test opens the list, tells ListReports which cards the list drew, then changes cards and
 * refreshes the derived state, because the reports are compared only after a refresh. One test
 * follows single cards, the announcing signal and the move token; the other runs a chain of
 * changes and compares the plate with a fresh walk over the session map.
 */
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Ids = std::set<std::string>;

class AppStateListReportsTest : public ::testing::Test {
public:
    AppStateTestStore fixture;
    // Bound from fixture, so it must stay declared after it: members are initialised in
    // declaration order.
    AppState& store = fixture.appState();
    int announcements = 0;

    void SetUp() override {
        QObject::connect(&store, &AppState::needsYouMovesChanged, [this] { ++announcements; });
    }

    // Brings one card to the given status the long way round: it adds the card if the map lacks
    // it, edits a copy of the whole map, sets that copy and refreshes. Calling it again for a
    // known id only changes the status.
    void needs(const std::string& id, AgentActivity status = AgentActivity::needsInput) {
        if (!store.sessionMap().contains(id)) fixture.addCard(id);
        AppState::Sessions cards = store.sessionMap();
        cards.at(id).status = status;
        store.setSessions(std::move(cards));
        store.refreshDerivedState(fixture.now);
    }
};

TEST_F(AppStateListReportsTest, aGroupedCardThatStartsNeedingTheUserWhileTheListIsOpenArrivesOnThePlate) {
    needs("early");
    needs("grouped", AgentActivity::idle);
    store.setSurface(IslandSurface::sessionList());
    // Only "grouped" is named as drawn. "early" already stands and "fresh" does not exist yet, so
    // neither has a place in the list to move from.
    store.listReports().noteListOrder({{"api", {"grouped"}}});

    needs("grouped");
    EXPECT_EQ(store.listReports().needsYouArrivingIds(), (Ids{"grouped"})) << "the card standing at the opening does not arrive";
    EXPECT_EQ(store.listReports().needsYouMoveToken(), 1);
    EXPECT_EQ(announcements, 1);

    needs("fresh");
    EXPECT_EQ(store.listReports().needsYouArrivingIds(), (Ids{"grouped"})) << "a card the list never drew has no place to come from";
    EXPECT_EQ(store.listReports().needsYouMoveToken(), 1);

    needs("grouped", AgentActivity::working);
    EXPECT_TRUE(store.listReports().needsYouArrivingIds().empty()) << "an answered card drops out at the next refresh";

    needs("grouped");
    store.setSurface(IslandSurface::collapsed());
    EXPECT_TRUE(store.listReports().needsYouArrivingIds().empty()) << "closing the list forgets the moves";
    // Read after closing instead of assumed, while "grouped" still needs input. The reopening
    // therefore meets a standing card and must leave the token alone.
    const qint64 token = store.listReports().needsYouMoveToken();
    store.setSurface(IslandSurface::sessionList());
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(store.listReports().needsYouMoveToken(), token) << "reopening seeds again without announcing";
}

TEST_F(AppStateListReportsTest, thePlateFollowsTheMovedCardsAsAWalkOfEveryCardWould) {
    // The steps build on each other: each starts from the state the one before left behind, so
    // their order matters. The arriving ids are written by hand, while the standing ids are worked
    // out anew after each step.
    struct Step {
        const char* name;
        std::function<void(AppStateListReportsTest&)> change;
        Ids arriving;
    };
    // Dereferences the result unchecked, so the id must already be in the store.
    const auto write = [](AppStateListReportsTest& test, const std::string& id) -> SessionSnapshot& {
        return *test.store.writableSession(id);
    };
    const std::vector<Step> steps = {
        {"a grouped card starts asking", [&](AppStateListReportsTest& test) { write(test, "a").status = AgentActivity::needsInput; },
         {"a"}},
        {"nothing moves", [](AppStateListReportsTest&) {}, {"a"}},
        {"its reminder rings as well", [&](AppStateListReportsTest& test) { write(test, "a").reminderFiredAt = test.fixture.now; },
         {"a"}},
        {"the views move a card that does not stand", [](AppStateListReportsTest& test) { test.store.listReports().needsYouMoved({"b"}); },
         {"a"}},
        {"the card is answered and its reminder gone", [&](AppStateListReportsTest& test) {
             SessionSnapshot& card = write(test, "a");
             card.status = AgentActivity::working;
             card.reminderFiredAt.reset();
         }, {}},
        {"a card the list never drew comes asking", [](AppStateListReportsTest& test) {
             SessionSnapshot card(test.fixture.now, test.store.statusEngine().clock());
             card.status = AgentActivity::needsInput;
             test.store.putSession("fresh", card);
         }, {}},
        {"a grouped card's reminder rings", [&](AppStateListReportsTest& test) { write(test, "b").reminderFiredAt = test.fixture.now; },
         {"b"}},
        {"every card goes to work", [](AppStateListReportsTest& test) {
             for (auto& [id, card] : test.store.sessions()) {
                 card.status = AgentActivity::working;
                 card.reminderFiredAt.reset();
             }
         }, {}},
        {"a card removed, another asks", [&](AppStateListReportsTest& test) {
             // "c" stood when the list opened and so did not arrive then. It went to work in the
             // step before, so asking again now counts as an arrival.
             AppState::Sessions cards = test.store.sessionMap();
             cards.erase("fresh");
             cards.at("c").status = AgentActivity::needsInput;
             test.store.setSessions(std::move(cards));
         }, {"c"}},
    };

    needs("a", AgentActivity::idle);
    needs("b", AgentActivity::idle);
    // "c" already asks when the list opens. After the first step the plate therefore holds {a, c}
    // but only {a} arrives, which keeps the two sets apart.
    needs("c");
    store.setSurface(IslandSurface::sessionList());
    store.listReports().noteListOrder({{"api", {"a", "b", "c"}}});
    for (const Step& step : steps) {
        step.change(*this);
        store.refreshDerivedState(fixture.now);
        // The expected plate is rebuilt from the whole map: a card stands if it needs input or its
        // reminder has fired. With "b" ringing while "c" and "fresh" ask, that gives {b, c,
        // fresh}.
        Ids standing;
        for (const auto& [id, card] : store.sessionMap()) {
            if (card.status == AgentActivity::needsInput || card.reminderFiredAt) standing.insert(id);
        }
        EXPECT_EQ(store.listReports().standingOnPlate(), standing) << step.name;
        EXPECT_EQ(store.listReports().needsYouArrivingIds(), step.arriving) << step.name;
    }
}

} // namespace
} // namespace torvel
