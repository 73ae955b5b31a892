#include "Torvel/Store/AppState.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Ids = std::set<std::string>;

class AppStateListReportsTest : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    int announcements = 0;

    void SetUp() override {
        QObject::connect(&store, &AppState::needsYouMovesChanged, [this] { ++announcements; });
    }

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
    store.noteListOrder({{"api", {"grouped"}}});

    needs("grouped");
    EXPECT_EQ(store.needsYouArrivingIds(), (Ids{"grouped"})) << "the card standing at the opening does not arrive";
    EXPECT_EQ(store.needsYouMoveToken(), 1);
    EXPECT_EQ(announcements, 1);

    needs("fresh");
    EXPECT_EQ(store.needsYouArrivingIds(), (Ids{"grouped"})) << "a card the list never drew has no place to come from";
    EXPECT_EQ(store.needsYouMoveToken(), 1);

    needs("grouped", AgentActivity::working);
    EXPECT_TRUE(store.needsYouArrivingIds().empty()) << "an answered card drops out at the next refresh";

    needs("grouped");
    store.setSurface(IslandSurface::collapsed());
    EXPECT_TRUE(store.needsYouArrivingIds().empty()) << "closing the list forgets the moves";
    const qint64 token = store.needsYouMoveToken();
    store.setSurface(IslandSurface::sessionList());
    store.refreshDerivedState(fixture.now);
    EXPECT_EQ(store.needsYouMoveToken(), token) << "reopening seeds again without announcing";
}

} // namespace
} // namespace torvel
