
/*
 * Exercises the shared undo stack for archived cards, batches of cards and moves between groups.
 * Tests put cards into folders, archive or move them, and then undo by key press or by direct
 * call, checking the cards, the depth of the stack and the spoken text. An entry counts only while
 * the panel still matches what it recorded, so many tests change a card behind the stack's back
 * and expect the entry to be passed over or settled away. The surface on screen matters too: it
 * decides which entries survive, which are offered and when an announcement is made.
 */
#include "Torvel/Store/StoreCore.h"
#include "Torvel/HotKeys/ArrangeUndoKey.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Panel/Height/PanelChromeCharge.h"
#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/RecordingAccessibilityAnnouncer.h"

#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::AppStateTestStore;

class AppStateArchiveUndo : public ::testing::Test {
protected:
    // Adds a card on each call, whereas session() below only looks one up. The folder becomes the
    // last part of the working directory, and that is the group header the move tests expect.
    SessionSnapshot& card(const std::string& id, const std::string& folder = "api") {
        SessionSnapshot& session = fixture.addCard(id);
        session.cwd = "/home/dev/" + folder;
        return session;
    }
    // Cards by id and folder, in the open list.
    void openListWith(std::initializer_list<std::pair<const char*, const char*>> cards) {
        for (const auto& [id, folder] : cards) card(id, folder);
        // The list opens once the cards are in place, so the arrangement starts from the complete
        // set.
        store.setSurface(IslandSurface::sessionList());
    }
    SessionSnapshot& session(const std::string& id) { return store.sessions().at(id); }
    bool archived(const std::string& id) { return store.sessionMap().at(id).archived; }
    // The card's group as the panel draws it.
    std::string groupOf(const std::string& id) {
        // Asks for the groups afresh on each call, so the answer reflects moves and undos made
        // just before.
        for (const PanelGroup& group : store.panelArrangement().panelGroups({}).groups) {
            if (std::find(group.ids.begin(), group.ids.end(), id) != group.ids.end()) return group.header;
        }
        return "<none>";
    }
    void moveCard(const std::string& id, const std::string& from, const std::string& to) {
        store.panelArrangement().moveCard({id, id, from, to, std::nullopt, {}}, true);
    }
    ArchiveUndoOffer archive(const std::string& id) {
        // Moves the clock first, so that successive archives carry different stamps and their
        // offers cannot be taken for one another.
        fixture.advance(1);
        std::optional<ArchiveUndoOffer> offer = store.archive().archiveSession(id, false);
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value. The fallback at the end keeps a failed archive from reading an empty optional.
        EXPECT_TRUE(offer) << id;
        store.archiveUndo().offerArchiveUndo(offer);
        return offer.value_or(ArchiveUndoOffer{});
    }
    std::size_t depth() const { return store.archiveUndo().stack().entries().size(); }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    // What the shared announcer was told to say, interrupting what is read.
    struct Spoken : testing::RecordingAccessibilityAnnouncer {
        void announce(const QString& text, Priority priority) override {
            // Announcements of lower priority are dropped, so the counts in the tests cover just
            // the interrupting ones.
            if (priority == Priority::assertive) texts.push_back(text.toStdString());
        }
        std::vector<std::string> texts;
    } announcer;
    // Refers into announcer and therefore has to follow it.
    std::vector<std::string>& spoken = announcer.texts;
};

TEST_F(AppStateArchiveUndo, controlZUndoesTheNewestReceiptWhateverItUndoes) {
    // a1 is moved first and c1 archived second, so the stack holds two different kinds of entry
    // with the archive on top.
    openListWith({{"a1", "api"}, {"a2", "api"}, {"w1", "web"}, {"c1", "cli"}});
    moveCard("a1", "api", "web");
    ASSERT_EQ(groupOf("a1"), "web");
    archive("c1");
    ASSERT_EQ(depth(), 2u);
    EXPECT_EQ(spoken, (std::vector<std::string>{"Moved to web \u00B7 Undo", "Archived \u00B7 Undo"}));

    const ArrangeUndoKey key = ArrangeUndoKey::make();
    QWindow panel;
    const auto isPanel = [&panel](const QWindow* window) { return window == &panel; };
    // Sends a synthetic Z key press to the handler. The result says whether the key was consumed;
    // false means it is passed on.
    const auto press = [&](Qt::KeyboardModifiers modifiers, bool autoRepeat = false) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_Z, modifiers, QStringLiteral("z"), autoRepeat);
        return key.handle(event, &panel, isPanel, store.cards(), store.archiveUndo());
    };
    // Neither an extra Shift nor an auto-repeated press may be consumed or change the stack.
    EXPECT_FALSE(press(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(press(Qt::ControlModifier, true)) << "a held key does not undo again and again";
    EXPECT_EQ(depth(), 2u);

    EXPECT_TRUE(press(Qt::ControlModifier));
    EXPECT_FALSE(archived("c1")) << "the archive was the newest";
    EXPECT_EQ(groupOf("a1"), "web");
    // The undo of the archive uncovers the move, and the announcement repeats the words of that
    // entry.
    EXPECT_EQ(spoken.back(), "Moved to web \u00B7 Undo") << "what the next undo would do is told";

    EXPECT_TRUE(press(Qt::ControlModifier));
    EXPECT_EQ(groupOf("a1"), "api") << "then the arrangement";
    EXPECT_EQ(depth(), 0u);
    EXPECT_FALSE(press(Qt::ControlModifier)) << "nothing left: the key passes on";

    archive("c1");
    // The stack is not the reason for this refusal: an archive has just been offered, but an
    // approval card has replaced the list.
    store.setSurface(IslandSurface::approvalCard("a2"));
    EXPECT_FALSE(press(Qt::ControlModifier)) << "only the session list undoes";
    EXPECT_TRUE(archived("c1"));
}

TEST_F(AppStateArchiveUndo, consecutiveMovesOfOneCardAreOneStepAndEndWithTheOpening) {
    openListWith({{"a1", "api"}, {"a2", "api"}, {"w1", "web"}, {"c1", "cli"}});
    moveCard("a1", "api", "web");
    // Continues the same card's move with nothing in between, so both merge into one step from api
    // to cli, and a single undo goes all the way back to api.
    moveCard("a1", "web", "cli");
    ASSERT_EQ(depth(), 1u);
    store.archiveUndo().undoLastArchive();
    EXPECT_EQ(groupOf("a1"), "api");
    EXPECT_EQ(depth(), 0u) << "one step";

    moveCard("a1", "api", "web");
    // c1's move now lies on top of a1's first one. The next move of a1 cannot reach below it and
    // becomes a third entry.
    moveCard("c1", "cli", "web");
    moveCard("a1", "web", "cli");
    EXPECT_EQ(depth(), 3u) << "a covered move is not merged with a later one";
    archive("a2");
    // Four entries are held at this point, three moves and one archive, and closing the list
    // leaves none of them.
    store.setSurface(IslandSurface::collapsed());
    EXPECT_EQ(depth(), 0u) << "arrangements and covered entries go at the collapse; the card's archive with the list";
    EXPECT_TRUE(store.panelArrangement().heldGroups().empty());
}

TEST_F(AppStateArchiveUndo, anArrangementThatNoLongerDescribesThePanelIsSettledAtReload) {
    openListWith({{"a1", "api"}, {"c1", "cli"}, {"x1", "xyz"}, {"w1", "web"}});
    // Two moves among four groups: neither touches the other's fields.
    moveCard("a1", "api", "xyz");
    moveCard("c1", "cli", "web");
    ASSERT_EQ(depth(), 2u);

    // The entry is withheld, not removed: as soon as the card is idle again, the same receipt is
    // offered once more.
    session("c1").status = AgentActivity::needsInput;
    EXPECT_FALSE(store.archiveUndo().archiveUndoReceipt()) << "a card that asks is not moved back";
    session("c1").status = AgentActivity::idle;
    ASSERT_TRUE(store.archiveUndo().archiveUndoReceipt());

    // Someone else rewrote the order since: the newest receipt no longer holds.
    OrganizationEnvelope changed = PanelOrganizationStore::load(*SettingsStore::defaults()).value();
    // The cli group is where c1 came from, so this edit contradicts the newest move. a1 went from
    // api to xyz, and its entry is unaffected.
    changed.cardOrder["cli"] = {"other"};
    ASSERT_FALSE(PanelOrganizationStore::save(changed, *SettingsStore::defaults()));
    // Reading the changed document back is what triggers the settling: one of the two entries is
    // dropped.
    store.panelArrangement().reload();
    ASSERT_EQ(depth(), 1u);
    EXPECT_EQ(std::get<ArrangeReceipt>(*store.archiveUndo().archiveUndoCandidate()).subject.sessionId, "a1");

    archive("a1");
    EXPECT_EQ(depth(), 2u);
    store.archiveUndo().undoLastArchive();
    EXPECT_EQ(depth(), 1u) << "the archive's undo leaves the card's move";
    EXPECT_FALSE(archived("a1"));

    // Archived without an offer: the move still holds, but an archived card cannot be moved back.
    store.archive().archiveSession("a1", false);
    ASSERT_EQ(depth(), 1u);
    // Hands the stack its own current entries, so nothing changes except that entries which no
    // longer hold are removed.
    store.archiveUndo().settleArchiveUndoStack(store.archiveUndo().stack().entries());
    EXPECT_EQ(depth(), 0u);
}

TEST_F(AppStateArchiveUndo, offersOfCardsKeepTheNewestFiveAndSpeakOncePerEntry) {
    // One card more than the stack keeps: offering c0 to c5 pushes out c0 and leaves c1 to c5.
    for (int i = 0; i < 6; ++i) card("c" + std::to_string(i));
    card("asking").status = AgentActivity::needsInput;
    std::vector<ArchiveUndoOffer> offers;
    for (int i = 0; i < 6; ++i) offers.push_back(archive("c" + std::to_string(i)));
    // Offering the entry that is already on top neither deepens the stack nor speaks again.
    store.archiveUndo().offerArchiveUndo(offers.back());
    EXPECT_EQ(depth(), 5u);
    EXPECT_EQ(spoken.size(), 6u) << "the repeat speaks nothing";
    store.archiveUndo().offerArchiveUndo(store.archive().archiveSession("asking", false));
    EXPECT_EQ(spoken.size(), 6u) << "an asking card is not archived and offers nothing";

    store.setSurface(IslandSurface::sessionList());
    store.archiveUndo().undoLastArchive();
    EXPECT_FALSE(archived("c5"));
    // The next one no longer holds: the undo restores nothing and settles down to one that does.
    store.sessions().at("c4").archived = false;
    // c4 is no longer archived and c3 asks, so both top entries are stale. The next undo uses
    // itself up on clearing them and stops at c2, which is restored by the undo after that.
    store.sessions().at("c3").status = AgentActivity::needsInput;
    store.archiveUndo().undoLastArchive();
    EXPECT_TRUE(archived("c2")) << "a stale top restores nothing";
    EXPECT_EQ(std::get<ArchiveUndoOffer>(*store.archiveUndo().archiveUndoCandidate()).sessionId, "c2");
    store.archiveUndo().undoLastArchive();
    EXPECT_FALSE(archived("c2"));
    EXPECT_TRUE(archived("c0")) << "the first was pushed out by the sixth";
}

TEST_F(AppStateArchiveUndo, aBatchUndoRestoresOnlyTheCardsStillArchivedAsItLeftThem) {
    for (const char* id : {"a", "b", "c"}) card(id);
    // Returns the stamp of each card archived, and the batch keeps these stamps to recognise its
    // own archives later.
    ArchiveStamps stamps = store.archive().archiveCards({"a", "b", "c"}, false);
    store.archiveUndo().offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, stamps}, true);
    EXPECT_EQ(spoken, std::vector<std::string>{"3 archived \u00B7 Undo"});
    store.archive().restoreArchivedSession("a");
    fixture.advance(60);
    store.archive().restoreArchivedSession("b");
    // b is archived again 60 later than the batch did it. Its stamp no longer matches, so the
    // batch must not bring it back.
    store.archive().archiveSession("b", false);
    store.setSurface(IslandSurface::sessionList());
    // Of three cards, a is back already and b carries a newer stamp, which leaves c: the words
    // count 1, not 3.
    EXPECT_EQ(store.archiveUndo().archiveUndoWords(true), (ArchiveUndoWords{ArchiveUndoWords::Batch{1, ArchiveUndoBatch::Gesture{}}}));
    EXPECT_FALSE(store.archiveUndo().archiveUndoWords(false)) << "a single card's surface offers only a card's archive";

    const std::int64_t refreshes = store.derivedStateRefreshCount();
    store.archiveUndo().undoLastArchive();
    EXPECT_FALSE(archived("c"));
    EXPECT_TRUE(archived("b")) << "archived again since";
    // Allows for two refreshes in all, so the cost does not grow with the number of cards in the
    // batch.
    EXPECT_LE(store.derivedStateRefreshCount(), refreshes + 2) << "the batch refreshes once";
    EXPECT_EQ(depth(), 0u);
}

TEST_F(AppStateArchiveUndo, theFirstTidysAnnouncementWaitsForTheListAndTheListsCloseKeepsItsBatch) {
    for (const char* id : {"a", "b", "c"}) card(id);
    ArchiveStamps tidy = store.archive().archiveCards({"a", "b"}, true);
    // The false at the end leaves the announcement owed instead of speaking it at once, as the
    // gesture's batch above does with true.
    store.archiveUndo().offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::FirstTidy{48}, tidy}, false);
    EXPECT_TRUE(spoken.empty()) << "owed while the island is collapsed";
    // A completion card opens the island but does not show the list, so the announcement stays
    // owed.
    store.setSurface(IslandSurface::completionCard("c"));
    EXPECT_TRUE(spoken.empty());
    store.setSurface(IslandSurface::sessionList());
    // The tidy's 48 is spoken as 2 days, and the count is the number of stamps.
    EXPECT_EQ(spoken, std::vector<std::string>{"Archived 2 sessions idle for more than 2 days \u00B7 Undo"});
    store.setSurface(IslandSurface::sessionList());
    EXPECT_EQ(spoken.size(), 1u) << "spoken once";

    archive("c");
    // Leaving the list drops the single card's offer that lay on top and uncovers the batch, which
    // is offered again once the list returns.
    store.setSurface(IslandSurface::approvalCard("c"));
    ASSERT_EQ(depth(), 1u) << "the card's archive goes with the list, the batch stays";
    store.setSurface(IslandSurface::sessionList());
    EXPECT_EQ(store.archiveUndo().archiveUndoWords(true),
              (ArchiveUndoWords{ArchiveUndoWords::Batch{2, ArchiveUndoBatch::FirstTidy{48}}}));
}

TEST_F(AppStateArchiveUndo, afterAnUndoOnlyTheSurfaceThatShowsTheNextOneTellsIt) {
    for (const char* id : {"a", "b", "c"}) card(id);
    struct Case {
        const char* name;
        IslandSurface surface;
        bool batches;
        bool told;
    };
    // A single card's undo can be told on a completion card as well as in the list; a batch is
    // told in the list alone.
    const Case cases[] = {{"the list, cards", IslandSurface::sessionList(), false, true},
                          {"the list, batches", IslandSurface::sessionList(), true, true},
                          {"a completion card, cards", IslandSurface::completionCard("c"), false, true},
                          {"a completion card, batches", IslandSurface::completionCard("c"), true, false},
                          {"an approval card, batches", IslandSurface::approvalCard("c"), true, false}};
    for (const Case& c : cases) {
        // Each round starts from the list and puts two entries on the stack, a below b. Undoing b
        // then leaves a as the next one, which is the one to be told or kept silent.
        store.setSurface(IslandSurface::sessionList());
        for (const char* id : {"a", "b"}) {
            if (!c.batches) {
                archive(id);
                continue;
            }
            fixture.advance(1);
            store.archiveUndo().offerArchiveUndo(ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, store.archive().archiveCards({id}, false)}, true);
        }
        store.setSurface(c.surface);
        // Drops the announcements made by the two offers, so that what remains comes from the
        // undo.
        spoken.clear();
        store.archiveUndo().undoLastArchive();
        EXPECT_FALSE(archived("b")) << c.name;
        EXPECT_EQ(spoken.size(), c.told ? 1u : 0u) << c.name;
        // b was restored by the undo, but a is still archived. Without this the next round could
        // not archive it again.
        store.archive().restoreArchivedSession("a");
    }
}

TEST_F(AppStateArchiveUndo, theChromeChargesTheUndoRowWhileAReceiptHolds) {
    card("a");
    EXPECT_FALSE(PanelChromeCharge::storeFacts(store.archiveUndo()).archiveUndoReceiptPresent);
    archive("a");
    EXPECT_TRUE(PanelChromeCharge::storeFacts(store.archiveUndo()).archiveUndoReceiptPresent);
    EXPECT_DOUBLE_EQ(PanelChromeCharge::current(0, store.archiveUndo(), 0), 24.5);
    // Changes the card without touching the stack. The fact is taken from a receipt that still
    // holds, not from the mere presence of an entry.
    store.sessions().at("a").archived = false;
    EXPECT_FALSE(PanelChromeCharge::storeFacts(store.archiveUndo()).archiveUndoReceiptPresent);
}

TEST_F(AppStateArchiveUndo, aDesktopChatBroughtBackByUndoOrTheListStartsItsRestoreGrace) {
    card("chat").source = "claudechat";
    card("task").source = "cowork";
    card("cli");
    archive("chat");
    // chat returns through the undo and task through the archive list, so both ways back have to
    // start the grace period.
    store.archiveUndo().undoLastArchive();
    store.archive().archiveSession("task", false);
    store.archive().archiveSession("cli", false);
    store.archive().restoreArchivedSession("task");
    store.archive().restoreArchivedSession("cli");
    const AppCardRestoreGrace& grace = store.livenessPieces().appCardRestoreGrace;
    EXPECT_TRUE(grace.appCardRestoreGraceHolds("chat", fixture.now, 1800));
    EXPECT_TRUE(grace.appCardRestoreGraceHolds("task", fixture.now, 1800));
    // cli came back the same way as task, but its source is not a desktop chat, so no grace is
    // given.
    EXPECT_FALSE(grace.appCardRestoreGraceHolds("cli", fixture.now, 1800));
}

} // namespace
} // namespace torvel
