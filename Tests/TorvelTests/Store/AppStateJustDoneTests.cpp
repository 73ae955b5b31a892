/*
 * Checks how a card that has just turned done is marked for a while, held in place under an open
 * list, then seated in the block of done cards and at last let go. The tests change a card's
 * snapshot and refresh; the refresh compares each card with what it saw last, so a card must be
 * observed once as not done before turning done counts. The ends of holds are collected and run by
 * hand, and the clock moves only when a test advances it.
 */
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Lists/ListReports.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/CardActions.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using Ids = std::set<std::string>;
using List = std::vector<std::string>;

class AppStateJustDoneTest : public ::testing::Test {
protected:
    AppStateTestStore fixture;
    // Refers into the fixture, which therefore has to be declared before it.
    AppState& store = fixture.appState();
    // The held cards' ends of moment, run when the test says 2 s have passed.
    std::vector<std::pair<double, std::function<void()>>> scheduled;
    int announcements = 0;

    void SetUp() override {
        // Takes the place of a real timer, so a hold ends only when the test runs the collected
        // work. It is set before any card is held.
        store.justDoneCards().justDoneHoldSchedule = [this](double delay, std::function<void()> work) {
            scheduled.emplace_back(delay, std::move(work));
        };
        QObject::connect(&store, &AppState::justDoneChanged, [this] { ++announcements; });
    }

    SessionSnapshot& card(const std::string& id) {
        // Adds the card only on first use. Changes made through the returned reference have no
        // derived effect until the next refresh.
        if (!store.sessionMap().contains(id)) fixture.addCard(id);
        return store.sessions().at(id);
    }
    void refresh() { store.refreshDerivedState(fixture.now); }
    void markDone(const std::string& id, bool done = true) {
        // On an id not seen before, the refresh observes the card for the first time when it is
        // already done, and then no moment starts. Tests that want one refresh the card
        // beforehand.
        card(id).manuallyDone = done;
        refresh();
    }
    // Its process exited `stirredAgo` seconds after its last sign of activity: sealed done.
    void closeCard(const std::string& id, double stirredAgo) {
        SessionSnapshot& session = card(id);
        session.status = AgentActivity::idle;
        session.turnEndSeen = true;
        session.exitSealed = true;
        // A negative stirredAgo puts the last stir ahead of the clock: -3 gives now + 3 s.
        session.lastStirAt = addingSeconds(fixture.now, -stirredAgo);
        refresh();
    }
    void runMomentEnds() {
        // The list is emptied before anything runs, so work that schedules another end adds to a
        // fresh list and not to the one being walked.
        const auto due = std::exchange(scheduled, {});
        for (const auto& [delay, work] : due) {
            EXPECT_EQ(delay, 2.0);
            work();
        }
    }
    void openList(const ListReports::ListOrder& drawn) {
        // The list must be on screen before its order is reported. That order supplies the group
        // and the neighbours that a hold keeps.
        store.setSurface(IslandSurface::sessionList());
        store.listReports().noteListOrder(drawn);
    }
    const JustDoneMoments& justDone() const { return store.justDoneCards().justDone(); }
    std::int64_t token(const std::string& id) const {
        const auto found = justDone().momentTokens().find(id);
        // Zero stands for no moment; the tests see 1 for a card's first one.
        return found == justDone().momentTokens().end() ? 0 : found->second;
    }
};

TEST_F(AppStateJustDoneTest, onlyARisingEdgeSeenAfterAFirstObservationStartsAMoment) {
    // Restored already done: first seen done, no moment.
    card("restored").manuallyDone = true;
    // Sealed by its clean git facts while its process runs: never a moment.
    SessionSnapshot& clean = card("clean");
    clean.status = AgentActivity::idle;
    clean.turnEndSeen = true;
    card("marked");
    refresh();
    // Set after the first observation and seen by the same refresh as the mark below. Both cards
    // thus become sealed at one step, and only the marked one may start a moment.
    store.sessions().at("clean").gitFacts = SessionGitFacts{};
    store.sessions().at("clean").gitFacts->treeClean = true;
    markDone("marked");

    EXPECT_EQ(justDone().sessionIds(), Ids{"marked"});
    EXPECT_EQ(store.cardIdSets().sealedSessionIds(), (Ids{"clean", "marked", "restored"}));
    EXPECT_EQ(token("restored"), 0);
    EXPECT_EQ(token("clean"), 0);
    EXPECT_EQ(token("marked"), 1);
    EXPECT_EQ(justDone().seatIds(), Ids{"marked"}) << "with the list off screen the seats follow the set";
    EXPECT_GT(announcements, 0);

    markDone("marked", false);
    EXPECT_TRUE(justDone().sessionIds().empty());
    EXPECT_FALSE(justDone().since("marked"));
    markDone("marked");
    // The token goes on counting after its moment was cleared, so 2 tells this moment from the
    // first.
    EXPECT_EQ(token("marked"), 2) << "a new edge replays the glow";
}

TEST_F(AppStateJustDoneTest, cardsThatComeAndGoAroundAnObservedCardLeaveItsEdgesItsOwn) {
    card("b");
    card("d");
    refresh();
    // Between two observations a card leaves and others arrive before, between and after the
    // ones already seen, some of them already done.
    store.sessions().erase("d");
    card("a").manuallyDone = true;
    card("c");
    card("e").manuallyDone = true;
    markDone("b");
    EXPECT_EQ(justDone().sessionIds(), Ids{"b"}) << "cards first seen done get no moment";
    EXPECT_EQ(token("b"), 1);

    // Card "d" was once observed as not done, but it was erased and a refresh passed without it.
    // Coming back already done is a first sight, not an edge.
    card("d").manuallyDone = true;
    markDone("c");
    EXPECT_EQ(justDone().sessionIds(), (Ids{"b", "c"})) << "a card back under a gone id is seen afresh";
    EXPECT_EQ(token("d"), 0);
    // Card "a" was first seen done. Observing it once as not done gives it the starting point it
    // lacked, so the next mark is a true edge.
    markDone("a", false);
    markDone("a");
    EXPECT_EQ(justDone().sessionIds(), (Ids{"a", "b", "c"}));
}

TEST_F(AppStateJustDoneTest, aCardClosedByItsExitWaitsForTheCloseSettleAndEveryMomentEndsAfterFiveMinutes) {
    card("closed");
    refresh();
    closeCard("closed", 2);
    EXPECT_TRUE(justDone().sessionIds().empty()) << "2 s after its last stir it is still settling";
    // Brings the age of the last stir to 2 + 2 = 4 s, still inside the settle time; the next
    // advance makes it 5 and the moment starts.
    fixture.advance(2);
    refresh();
    EXPECT_TRUE(justDone().sessionIds().empty());
    fixture.advance(1);
    refresh();
    EXPECT_EQ(justDone().sessionIds(), Ids{"closed"}) << "5 s after its last stir the edge counts";
    EXPECT_EQ(token("closed"), 1);

    // Counted from the edge, not from the last stir. At 299 s the moment still stands, and one
    // second more makes 300, where it is over.
    const struct {
        double after;
        bool just;
    } ages[] = {{299, true}, {1, false}};
    for (const auto& age : ages) {
        fixture.advance(age.after);
        // The cleanup heartbeat's refresh ends the moment; no timer per card.
        store.cleanupIdleSessions();
        EXPECT_EQ(justDone().sessionIds().contains("closed"), age.just) << age.after;
    }
    EXPECT_TRUE(justDone().seatIds().empty());
}

TEST_F(AppStateJustDoneTest, aLastStirStampedFarAheadOfTheClockDoesNotHoldAClosedCardSettling) {
    // A stir 3 s or 5 s ahead of the clock still counts as settling, the limit itself included.
    // One an hour ahead is ignored; otherwise the card would wait an hour for its moment.
    const struct {
        const char* id;
        double stirredAgo;
        bool edgeAtOnce;
    } cases[] = {{"slightly-ahead", -3, false}, {"at-the-settle", -5, false}, {"far-ahead", -3600, true}};
    for (const auto& c : cases) {
        card(c.id);
        refresh();
        closeCard(c.id, c.stirredAgo);
        EXPECT_EQ(justDone().sessionIds().contains(c.id), c.edgeAtOnce) << c.id;
    }
}

TEST_F(AppStateJustDoneTest, openingADoneCardEndsItsMomentAndItsSeatFollowsOffScreen) {
    card("a");
    refresh();
    markDone("a");
    store.setSurface(IslandSurface::sessionList());
    EXPECT_EQ(justDone().seatIds(), Ids{"a"});

    // The click ends the moment at once, but the seat is kept while the list is open, so the card
    // does not jump away as the user opens it.
    store.cardActions().handleCardClick("a", JumpPresenter{});
    EXPECT_TRUE(justDone().sessionIds().empty());
    EXPECT_FALSE(justDone().since("a"));
    refresh();
    EXPECT_EQ(justDone().seatIds(), Ids{"a"}) << "it stays seated under the user's eyes";
    // The seat goes only after the list has left the screen.
    store.setSurface(IslandSurface::collapsed());
    refresh();
    EXPECT_TRUE(justDone().seatIds().empty());
}

TEST_F(AppStateJustDoneTest, aCardTurningDoneUnderTheOpenListIsHeldInPlaceUntilItsMomentEndsThenSeated) {
    card("a");
    card("b");
    card("c");
    refresh();
    openList({{"api", {"a", "b"}}, {"web", {"c"}}});

    markDone("b");
    ASSERT_TRUE(justDone().holds().contains("b"));
    EXPECT_EQ(justDone().holds().at("b").phase, JustDoneHold::Phase::playing);
    EXPECT_EQ(justDone().holds().at("b").group, "api");
    // Only the group of the held card is frozen; "web" has no hold and may go on changing.
    EXPECT_EQ(justDone().frozenOrders(), (JustDone::Orders{{"api", {"a", "b"}}}));
    EXPECT_TRUE(justDone().seatIds().empty()) << "held where it was drawn while its glow plays";
    ASSERT_EQ(scheduled.size(), 1u);

    const std::int64_t moved = justDone().moveToken();
    // One step ends the hold, seats the card, marks it as arriving, raises the move token by one
    // and thaws the group.
    runMomentEnds();
    EXPECT_TRUE(justDone().holds().empty());
    EXPECT_EQ(justDone().seatIds(), Ids{"b"});
    EXPECT_EQ(justDone().seatOrder(), List{"b"});
    EXPECT_EQ(justDone().arrivingIds(), Ids{"b"});
    EXPECT_EQ(justDone().moveToken(), moved + 1);
    EXPECT_TRUE(justDone().frozenOrders().empty());
    refresh();
    EXPECT_TRUE(justDone().arrivingIds().empty()) << "an arrival lasts until the next hold step";

    // A seated card that works again leaves its seat and shows returning until the list drew it.
    markDone("b", false);
    EXPECT_TRUE(justDone().seatIds().empty());
    EXPECT_EQ(justDone().returningIds(), Ids{"b"});
    // A refresh alone must not clear the returning mark. It waits for the list to report the card
    // drawn in its group again, which happens below.
    refresh();
    EXPECT_EQ(justDone().returningIds(), Ids{"b"});
    store.listReports().noteListOrder({{"api", {"a", "b"}}});
    refresh();
    EXPECT_TRUE(justDone().returningIds().empty());
}

TEST_F(AppStateJustDoneTest, theHoldFollowsThePointerAndTheUsersMenusAndEndsWithTheList) {
    card("closed");
    card("marked");
    card("busy");
    refresh();
    openList({{"api", {"busy", "closed", "marked"}}});

    // The steps run in order on one store, and each starts from the holds and seats the one before
    // left, so they cannot be reordered or run alone.
    const struct {
        const char* name;
        std::function<void()> step;
        Ids held;
        Ids seated;
    } steps[] = {
        {"three cards turn done",
         [&] {
             // Written straight to the snapshots, so that closeCard's refresh sees all three cards
             // turn done together. A stir 10 s old is past the settle time and the closed card
             // counts at once.
             store.sessions().at("marked").manuallyDone = true;
             store.sessions().at("busy").manuallyDone = true;
             closeCard("closed", 10);
         },
         {"busy", "closed", "marked"}, {}},
        {"the pointer rests on the closed card, a menu is open on the busy one",
         [&] {
             // The pointer passes over the marked card and comes back to rest on the closed one.
             // Having been under it once must not prolong a hold.
             store.noteJustDonePointer("closed", true);
             store.noteJustDonePointer("marked", true);
             store.noteJustDonePointer("marked", false);
             store.noteJustDonePointer("closed", true);
             store.cardEngagement().cardMenu(CardMenu::context("busy"), true);
         },
         {"busy", "closed", "marked"}, {}},
        {"2 s later a manually marked card moves though it was under the pointer once",
         [&] { runMomentEnds(); }, {"busy", "closed"}, {"marked"}},
        {"the resting pointer keeps the closed card", [&] { refresh(); }, {"busy", "closed"}, {"marked"}},
        {"the pointer leaves it for another card", [&] { store.noteJustDonePointer("marked", true); }, {"busy"},
         {"closed", "marked"}},
        {"leaving the window does not release an engaged card", [&] { store.justDoneCards().justDonePointerLeftWindow(); }, {"busy"},
         {"closed", "marked"}},
        {"closing its menu lets the busy card go", [&] { store.cardEngagement().cardMenu(CardMenu::context("busy"), false); }, {},
         {"busy", "closed", "marked"}},
        {"the list leaving the screen ends every hold", [&] {
             // Taking back the mark also takes the card's seat, which is why "marked" is missing
             // from the last expected set.
             markDone("marked", false);
             store.noteJustDonePointer("busy", true);
             store.setSurface(IslandSurface::collapsed());
         },
         {}, {"busy", "closed"}},
    };
    for (const auto& s : steps) {
        s.step();
        Ids held;
        for (const auto& [id, hold] : justDone().holds()) held.insert(id);
        EXPECT_EQ(held, s.held) << s.name;
        EXPECT_EQ(justDone().seatIds(), s.seated) << s.name;
    }
    // Cards sit in the order in which their holds ended: marked first, then closed, then busy.
    // Marked has since given up its seat.
    EXPECT_EQ(justDone().seatOrder(), (List{"closed", "busy"}));
    EXPECT_TRUE(justDone().arrivingIds().empty());
    EXPECT_TRUE(justDone().returningIds().empty());
    EXPECT_TRUE(justDone().heldTabs().empty());
}

// Three ends get scheduled: for the first hold of "a", for its second one and for "b". The first
// hold is cancelled before its end runs, so that end must not touch the second hold of the same
// card.
TEST_F(AppStateJustDoneTest, aStaleEndOfMomentFindsNothingAndAGroupsHoldsEndWithoutSeats) {
    card("a");
    card("b");
    refresh();
    openList({{"api", {"a", "b"}}});
    markDone("a");
    markDone("a", false);
    EXPECT_TRUE(justDone().holds().empty()) << "a card no longer done is no longer held";
    markDone("a");
    markDone("b");
    ASSERT_EQ(scheduled.size(), 3u);
    scheduled.front().second();  // the first moment's end was cancelled with its hold
    EXPECT_EQ(justDone().holds().size(), 2u);

    store.justDoneCards().endJustDoneHold(std::nullopt, std::string("api"));
    EXPECT_TRUE(justDone().holds().empty());
    EXPECT_TRUE(justDone().seatIds().empty()) << "ending a group's holds seats nobody";
}

TEST_F(AppStateJustDoneTest, openingTheListLatchesTheSeatsInTheOrderOfTheGroups) {
    // Puts "b" under api and the other two under web, so that grouping can change the order in
    // which the cards appear.
    for (const char* id : {"a", "b", "c"}) card(id).cwd = std::string("/home/dev/") + (id[0] == 'b' ? "api" : "web");
    refresh();
    for (const char* id : {"c", "a", "b"}) markDone(id);
    // The expected order is read from the panel itself, so the test does not depend on how the
    // groups are sorted.
    List drawn;
    for (const PanelGroup& group : store.panelArrangement().panelGroups(store.sessionMap(), {}).groups) {
        drawn.insert(drawn.end(), group.ids.begin(), group.ids.end());
    }
    ASSERT_EQ(drawn.size(), 3u);
    ASSERT_NE(drawn, (List{"c", "a", "b"})) << "the groups must not draw the cards in the order they finished";
    store.setSurface(IslandSurface::sessionList());
    EXPECT_EQ(justDone().seatIds(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(justDone().seatOrder(), drawn);
    // The remaining order must stay as it was: dismissing a card closes the gap and does not sort
    // the seats anew.
    std::erase(drawn, "a");

    store.justDoneCards().dismissJustDone(std::string("a"));
    EXPECT_EQ(justDone().seatOrder(), drawn);
    EXPECT_EQ(justDone().returningIds(), Ids{"a"});
    EXPECT_FALSE(justDone().sessionIds().contains("a"));
    // An id without a card changes nothing.
    store.justDoneCards().dismissJustDone(std::string("gone"));
    EXPECT_EQ(justDone().seatOrder(), drawn);
}

TEST_F(AppStateJustDoneTest, aSeatedCardThatStartsNeedingTheUserTravelsFromTheBlockToThePlate) {
    card("a");
    refresh();
    markDone("a");
    store.setSurface(IslandSurface::sessionList());
    store.listReports().noteListOrder({});  // the block drew it, no group did
    // The manual mark stays set. Needing input is enough to take the seat away from a card that is
    // still marked done.
    card("a").status = AgentActivity::needsInput;
    refresh();
    EXPECT_TRUE(justDone().seatIds().empty());
    // The card left the block and no group had drawn it, so it is reported as arriving at the
    // plate.
    EXPECT_EQ(store.listReports().needsYouArrivingIds(), Ids{"a"});
}

} // namespace
} // namespace torvel
