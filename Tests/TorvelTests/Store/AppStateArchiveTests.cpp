/*
 * Checks how cards enter and leave the archive, which cards refuse to go, and which undo offer
 * each way of archiving leaves behind. Cards are added through a test store, changed directly
 * through references to their snapshots, and then read back through the archive rows, the hidden
 * set and the undo stack. Single cards, whole tabs and groups are archived by different calls with
 * different effects on that stack. The fixture's clock moves only when a test advances it, which
 * makes archive stamps comparable.
 */
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/Cards/HiddenSessions.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

class AppStateArchive : public ::testing::Test {
protected:
    // Returns a reference into the store, so assigning to a field changes the live card. The
    // lookup throws for an unknown id instead of adding a card.
    SessionSnapshot& card(const std::string& id) { return store.sessions().at(id); }
    // A card the panel presents as done, so that it sits under the Done tab.
    void addDone(const std::string& id) {
        fixture.addCard(id).manuallyDone = true;
    }
    std::vector<std::string> rowIds() const {
        std::vector<std::string> ids;
        for (const ArchivedRow& row : store.archive().archivedRows()) ids.push_back(row.id);
        return ids;
    }

    AppStateTestStore fixture;
    // Refers into fixture, which must be declared before it.
    StoreCore& store = *fixture.store;
};

TEST_F(AppStateArchive, aCardArchivedByHandLeavesThePanelAndOffersItsUndo) {
    fixture.addCard("a");
    store.archive().archiveSessionByHand(std::string("a"));
    ASSERT_TRUE(card("a").archived);
    ASSERT_TRUE(card("a").archivedAt);
    EXPECT_TRUE(store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap()).contains("a"));
    // The offer carries the stamp written by this very archive, which is how an undo can later
    // tell it from another archive of the same card.
    EXPECT_EQ(store.archiveUndo().stack().candidate(), ArchiveUndoReceipt(ArchiveUndoOffer{"a", *card("a").archivedAt}));
    EXPECT_EQ(rowIds(), std::vector<std::string>{"a"});
    EXPECT_EQ(store.archive().archivedRowCount(), 1);

    // Removal deletes the card itself, not just its row: the session map no longer knows it.
    store.archive().removeArchivedSession("a");
    EXPECT_FALSE(store.sessionMap().contains("a"));
    EXPECT_EQ(store.archive().archivedRowCount(), 0);
}

TEST_F(AppStateArchive, refusesCardsThatMustStayAndOffersNothingForThem) {
    fixture.addCard("asking").status = AgentActivity::needsInput;
    fixture.addCard("rung").reminderFiredAt = fixture.now;
    fixture.addCard("archived");
    ASSERT_TRUE(store.archive().archiveSession("archived", false));
    // Copied before the clock moves on by 30, so that a second archive writing a new stamp would
    // show as a difference.
    const TimePoint firstStamp = *card("archived").archivedAt;
    fixture.advance(30);
    // Four separate reasons for a refusal: the card asks, its reminder has fired, it is archived
    // already, or it does not exist.
    for (const char* id : {"asking", "rung", "archived", "no such card"}) {
        EXPECT_FALSE(store.archive().archiveSession(id, false)) << id;
    }
    EXPECT_FALSE(card("asking").archived);
    EXPECT_FALSE(card("rung").archived);
    EXPECT_EQ(*card("archived").archivedAt, firstStamp) << "a second archive does not restamp";
}

TEST_F(AppStateArchive, anArchivedCardThatAsksAgainComesBackIntoView) {
    fixture.addCard("a");
    ASSERT_TRUE(store.archive().archiveSession("a", false));
    // Only the status changes here and nothing is unarchived by call, so the rows and the hidden
    // set have to take the asking state into account whenever they are read.
    card("a").status = AgentActivity::needsInput;
    EXPECT_FALSE(store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap()).contains("a"));
    EXPECT_TRUE(store.archive().archivedRows().empty());
    EXPECT_EQ(store.archive().archivedRowCount(), 0);
}

TEST_F(AppStateArchive, theVisibilityRuleJoinsTheUserSettings) {
    // The setting holds several patterns separated by commas. "secret" matches anywhere in the
    // folder path; no card here matches "/tmp/".
    SettingsStore::defaults()->set(std::string("secret, /tmp/"), "hiddenSessionCwdPatterns");
    fixture.addCard("secret").cwd = "/home/me/secret-project";
    fixture.addCard("plain").cwd = "/home/me/plain";
    fixture.addCard("asking-secret").cwd = "/home/me/secret-too";
    card("asking-secret").status = AgentActivity::needsInput;
    fixture.addCard("parked-secret").cwd = "/home/me/secret-parked";
    card("parked-secret").parked = true;
    fixture.addCard("sdk").entrypoint = "sdk-ts";

    // Four cards do not show up in the same way: "secret" is hidden by its folder and "sdk" by its
    // entrypoint, while the asking and the parked card match the pattern too and stay visible.
    EXPECT_EQ(store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap()), (std::set<std::string>{"sdk", "secret"}));
    SettingsStore::defaults()->set(true, "showHeadlessRuns");
    EXPECT_EQ(store.hiddenSessions().hiddenByVisibilityRules(store.sessionMap()), (std::set<std::string>{"secret"}));
    // The argument is the set of hidden ids. With one of five hidden there is something left to
    // draw; with all five there is not.
    EXPECT_TRUE(store.hiddenSessions().hasDrawableSessions({"secret"}));
    EXPECT_FALSE(store.hiddenSessions().hasDrawableSessions({"secret", "plain", "asking-secret", "parked-secret", "sdk"}));
}

TEST_F(AppStateArchive, aTabTidyArchivesThePlanAndOffersOneUndo) {
    for (const char* id : {"d1", "d2", "d3"}) addDone(id);
    // Parking makes the card a priority card, which a tidy of the Done tab has to leave alone.
    card("d3").parked = true;
    // Tidying any of these tabs must archive nothing, even though the three done cards exist.
    for (PanelTab tab : {PanelTab::all, PanelTab::working, PanelTab::priority}) {
        store.archive().archiveTab(tab);
        EXPECT_EQ(store.archive().archivedRowCount(), 0) << PanelTabs::rawValue(tab);
    }
    // Taken before the tidy so that two archived cards can be shown to cost at most one refresh,
    // not one each.
    const std::int64_t refreshes = store.derivedStateRefreshCount();
    store.archive().archiveTab(PanelTab::done);
    EXPECT_EQ(rowIds(), (std::vector<std::string>{"d1", "d2"})) << "a priority card stays";
    EXPECT_LE(store.derivedStateRefreshCount(), refreshes + 1) << "the batch refreshes once at its end";
    ASSERT_EQ(store.archiveUndo().stack().entries().size(), 1u);
    // A copy, so the pointer taken from it below does not depend on the stack staying unchanged.
    const ArchiveUndoReceipt newest = store.archiveUndo().stack().entries().back().receipt;
    const auto* batch = std::get_if<ArchiveUndoBatch>(&newest);
    ASSERT_TRUE(batch);
    EXPECT_TRUE(std::holds_alternative<ArchiveUndoBatch::Gesture>(batch->kind));
    EXPECT_EQ(batch->stamps.size(), 2u);
    EXPECT_FALSE(store.archiveUndo().stack().owedAnnouncement()) << "a gesture's batch is announced at once";
}

TEST_F(AppStateArchive, aTabTidyOfOneCardOffersThatCardsUndoAndNothingWhenAllStay) {
    addDone("d1");
    card("d1").parked = true;
    store.archive().archiveTab(PanelTab::done);
    EXPECT_TRUE(store.archiveUndo().stack().entries().empty()) << "every card of the tab is priority";

    // With d1 held back, the plan contains d2 alone, and one card yields an ordinary card offer
    // instead of a batch of one.
    addDone("d2");
    store.archive().archiveTab(PanelTab::done);
    ASSERT_TRUE(card("d2").archivedAt);
    EXPECT_EQ(store.archiveUndo().stack().candidate(), ArchiveUndoReceipt(ArchiveUndoOffer{"d2", *card("d2").archivedAt}));
}

TEST_F(AppStateArchive, aGroupArchiveEmptiesTheUndoStackEvenWhenItArchivesNothing) {
    fixture.addCard("a");
    fixture.addCard("asking").status = AgentActivity::needsInput;
    store.archive().archiveSessionByHand(std::string("a"));
    ASSERT_EQ(store.archiveUndo().stack().entries().size(), 1u);
    // The group's only card asks and is refused, yet the earlier offer for "a" is dropped all the
    // same.
    store.archive().archiveGroup({"asking"});
    EXPECT_TRUE(store.archiveUndo().stack().entries().empty());
    EXPECT_FALSE(card("asking").archived);
}

TEST_F(AppStateArchive, markedCardsLeaveOutTheHiddenArchivedAskingAndRung) {
    // All six start out parked, which is what marks them. Each of the next lines then gives one
    // card its own reason to be left out, and "kept" gets none.
    for (const char* id : {"kept", "hidden", "archived", "asking", "rung", "unparked"}) fixture.addCard(id).parked = true;
    card("unparked").parked = false;
    card("archived").archived = true;
    card("asking").status = AgentActivity::needsInput;
    card("rung").reminderFiredAt = fixture.now;
    // An explicit set replaces the lookup of hidden cards. Without one, the card called "hidden"
    // is returned as well, since its name alone hides nothing.
    EXPECT_EQ(store.archive().markedOnPanelIds(std::set<std::string>{"hidden"}), std::set<std::string>{"kept"});
    EXPECT_EQ(store.archive().markedOnPanelIds(std::nullopt), (std::set<std::string>{"hidden", "kept"}));
}

} // namespace
} // namespace torvel
