/*
 * Tests how a user's marks pass from an old card to the card that takes over its conversation.
 * Each test adds the new card, gives it any marks of its own, calls carryUserMarks and reads the
 * result back from the store's map. The last argument says whether the archive state comes along;
 * the other marks are carried without it, unless the new card's own take precedence.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CarriedMarks.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

class AppStateCarriedMarks : public ::testing::Test {
protected:
    // The old card as the fold hands it over: parked, with a rung reminder, archived by the tidy
    // clock, resting by hand and last stirred a minute ago.
    SessionSnapshot old() const {
        SessionSnapshot from(fixture.now, store.statusEngine().clock());
        from.status = AgentActivity::idle;
        from.parked = true;
        from.reminderDueAt = addingSeconds(fixture.now, -120);
        // Due two minutes ago and fired one minute ago: carried together, these times make the new
        // card's reminder count as rung.
        from.reminderFiredAt = addingSeconds(fixture.now, -60);
        from.archived = true;
        from.archivedByTidy = true;
        from.archivedAt = addingSeconds(fixture.now, -30);
        from.manualRestPhase = SessionRestPhase::dormant;
        from.lastStirAt = addingSeconds(fixture.now, -60);
        return from;
    }

    // Looks the card up on each call, so every expectation reads what the store holds at that
    // point.
    const SessionSnapshot& card() const { return store.sessionMap().at("new"); }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
};

TEST_F(AppStateCarriedMarks, theUsersMarksFollowTheConversationButTheArchiveOnlyWhenAsked) {
    fixture.addCard("new").status = AgentActivity::idle;
    store.carriedMarks().carryUserMarks(old(), "new", false);
    EXPECT_TRUE(card().parked);
    EXPECT_EQ(card().reminderDueAt, addingSeconds(fixture.now, -120));
    EXPECT_TRUE(card().reminderHasRung());
    EXPECT_FALSE(card().archived) << "a twin fold leaves the archive behind";
    EXPECT_EQ(card().manualRestPhase, SessionRestPhase::dormant);
    EXPECT_EQ(card().lastStirAt, addingSeconds(fixture.now, -60));
    // No card has this id. Nothing is checked afterwards, so the step passes simply by returning
    // without a throw or crash.
    store.carriedMarks().carryUserMarks(old(), "missing", true);
}

TEST_F(AppStateCarriedMarks, theArchiveTravelsWithItsKindAndTimeAndARungReminderUnarchives) {
    SessionSnapshot& fresh = fixture.addCard("new");
    fresh.status = AgentActivity::idle;
    SessionSnapshot from = old();
    // The rung reminder has to go first, because it would take the new card out of the archive and
    // hide whether the archive was carried.
    from.reminderDueAt.reset();
    from.reminderFiredAt.reset();
    store.carriedMarks().carryUserMarks(from, "new", true);
    EXPECT_TRUE(card().archived);
    EXPECT_TRUE(card().archivedByTidy);
    EXPECT_EQ(card().archivedAt, addingSeconds(fixture.now, -30));

    fixture.addCard("again").status = AgentActivity::idle;
    store.sessions().at("again").archived = true;
    SessionSnapshot rung = old();
    // Neither the old card's archive state nor the flag is in play here, so only the rung reminder
    // can clear the archived mark set on the new card above.
    rung.archived = false;
    store.carriedMarks().carryUserMarks(rung, "again", false);
    EXPECT_FALSE(store.sessionMap().at("again").archived) << "a rung reminder stands on the plate";
    EXPECT_TRUE(store.sessionMap().at("again").reminderHasRung());
}

TEST_F(AppStateCarriedMarks, theNewCardsOwnMarksStand) {
    SessionSnapshot& keeps = fixture.addCard("new");
    keeps.status = AgentActivity::idle;
    // Still an hour ahead, so it must win over the old card's reminder, and the old firing time
    // must not be attached to it.
    keeps.reminderDueAt = addingSeconds(fixture.now, 3600);
    keeps.manualRestPhase = SessionRestPhase::pending;
    // The later of the two stirs is kept: now beats the old card's minute ago.
    keeps.lastStirAt = fixture.now;
    store.carriedMarks().carryUserMarks(old(), "new", false);
    EXPECT_EQ(card().reminderDueAt, addingSeconds(fixture.now, 3600));
    EXPECT_FALSE(card().reminderHasRung()) << "the old reminder is not fed over a set one";
    EXPECT_EQ(card().manualRestPhase, SessionRestPhase::pending);
    EXPECT_EQ(card().lastStirAt, fixture.now) << "the later stir stays";
}

} // namespace
} // namespace torvel
