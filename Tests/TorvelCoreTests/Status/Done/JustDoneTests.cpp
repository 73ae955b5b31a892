/*
 * Follows a card through the short time after it becomes done. The reason it is done decides
 * whether a window opens and whether the card may wait for the pointer, and its age decides how
 * long it counts as just done. Seated cards are then lifted out of their groups into a lane, while
 * frozen orders keep the remaining rows from jumping. The functions take their state as arguments
 * and return new values, so each expectation stands alone.
 */
#include "TorvelCore/Status/Done/JustDone.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Ids = JustDone::Ids;
using List = std::vector<std::string>;
using Groups = std::vector<PanelGroup>;

const TimePoint t0 = timePointFromSecondsSince1970(1'738'314'300);

// The clock is built once and answers t0 at all times, so nothing here depends on the real time.
// Only the two flags vary; the tests pass presented-done separately.
SessionSnapshot card(bool manual, bool exitSealed) {
    static const TorvelClock clock([] { return t0; });
    SessionSnapshot session(t0, clock);
    session.manuallyDone = manual;
    session.exitSealed = exitSealed;
    return session;
}

} // namespace

TEST(JustDone, causeSaysWhyACardIsDoneAndOnlyAManualMarkOrAnExitOpensTheWindow) {
    const struct {
        const char* name;
        bool presented, manual, exitSealed;
        std::optional<DoneCause> cause;
        bool opens;
    } cases[] = {
        {"not presented done", false, true, true, std::nullopt, false},
        {"marked by hand and exit-sealed", true, true, true, DoneCause::manual, true},
        {"closed by its exit", true, false, true, DoneCause::closed, true},
        {"sealed by other evidence", true, false, false, DoneCause::sealed, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JustDone::cause(card(c.manual, c.exitSealed), c.presented), c.cause) << c.name;
        // The first row expects no cause, so reading through the optional there would be
        // undefined. Its opens value is therefore not checked.
        if (c.cause) {
            EXPECT_EQ(JustDone::opensWindow(*c.cause), c.opens) << c.name;
        }
    }
    EXPECT_FALSE(JustDone::opensWindow(DoneCause::declared));
    EXPECT_TRUE(JustDone::waitsForPointer(DoneCause::closed));
    EXPECT_FALSE(JustDone::waitsForPointer(DoneCause::manual));
}

TEST(JustDone, afterTheMomentOnlyAClosedCardUnderThePointerWaits) {
    const JustDoneHold closed{DoneCause::closed, {PanelTab::done}, JustDoneHold::Phase::playing, "api"};
    JustDoneHold manual = closed;
    manual.cause = DoneCause::manual;
    JustDoneHold waiting = closed;
    waiting.phase = JustDoneHold::Phase::waitingForPointer;
    // Waiting changes nothing but the phase: cause, tabs and group label must survive, since whole
    // holds are compared.
    EXPECT_EQ(JustDone::afterMoment(closed, true), waiting);
    EXPECT_EQ(JustDone::afterMoment(closed, false), std::nullopt);
    EXPECT_EQ(JustDone::afterMoment(manual, true), std::nullopt);
    // With no hold to begin with, the pointer cannot create one.
    EXPECT_EQ(JustDone::afterMoment(std::nullopt, true), std::nullopt);
}

TEST(JustDone, aCardIsJustDoneForLessThanFiveMinutesWhilePresentedDone) {
    const struct {
        const char* name;
        double age;
        bool presented;
        bool just;
    } cases[] = {
        {"fresh", 0, true, true},
        {"299.9 s old", 299.9, true, true},
        {"exactly 300 s old", 300, true, false},
        {"a date in the future", -10, true, true},
        {"no longer presented done", 10, false, false},
    };
    for (const auto& c : cases) {
        // Age is subtracted from now, so -10 puts the date ten seconds ahead of t0 and the card
        // still counts. The window is open at its far end: 299.9 is inside, 300 is outside. A card
        // no longer presented done drops out even though its date is still recorded.
        const std::map<std::string, TimePoint> since{{"a", addingSeconds(t0, -c.age)}};
        const Ids presented = c.presented ? Ids{"a"} : Ids{};
        EXPECT_EQ(JustDone::ids(since, presented, t0), c.just ? Ids{"a"} : Ids{}) << c.name;
    }
}

TEST(JustDone, liftTakesSeatedCardsOutOfTheirGroupsInSeatOrder) {
    const Groups groups{{"api", {"a1", "a2"}}, {"web", {"w1"}}, {"cli", {"c1", "c2"}}};
    const struct {
        const char* name;
        Ids seated;
        // Ids listed here lead the lane, and the other seated cards follow in group order. With w1
        // and a1 seated and the order w1, gone, the lane is w1, a1: gone has no seat and is
        // skipped.
        List order;
        // Lets a seated card into the lane although no group lists it. In the last row x is both
        // seated and kept, so it follows c2; y is kept but not seated and stays out.
        Ids keeping;
        List lane;
        Groups rest;
    } cases[] = {
        {"nothing seated", {}, {"a1"}, {}, {}, groups},
        {"group order without a seat order", {"c1", "a2"}, {}, {}, {"a2", "c1"},
         {{"api", {"a1"}}, {"web", {"w1"}}, {"cli", {"c2"}}}},
        {"an emptied group goes, the seat order leads", {"w1", "a1"}, {"w1", "gone"}, {}, {"w1", "a1"},
         {{"api", {"a2"}}, {"cli", {"c1", "c2"}}}},
        {"seats no group lists give no lane", {"x"}, {"x"}, {}, {}, groups},
        {"kept seats join the lane after the grouped ones", {"x", "c2"}, {}, {"x", "y"}, {"c2", "x"},
         {{"api", {"a1", "a2"}}, {"web", {"w1"}}, {"cli", {"c1"}}}},
    };
    for (const auto& c : cases) {
        const JustDone::Lifted lifted = JustDone::lift(groups, c.seated, c.order, c.keeping);
        EXPECT_EQ(lifted.lane, c.lane) << c.name;
        EXPECT_EQ(lifted.groups, c.rest) << c.name;
    }
}

TEST(JustDone, arrivalSeatsANewCardLastAndLeavesASeatedOneAlone) {
    // A new card must enter both the seat set and the end of the order, because the set alone
    // carries no arrival order.
    const JustDone::Seats seated = JustDone::arrive("b", {{"a"}, {"a"}});
    EXPECT_EQ(seated.seat, (Ids{"a", "b"}));
    EXPECT_EQ(seated.order, (List{"a", "b"}));
    const JustDone::Seats again = JustDone::arrive("a", {{"a"}, {}});
    EXPECT_EQ(again.seat, Ids{"a"});
    EXPECT_EQ(again.order, List{}) << "a seated card keeps its seat even when the order lacks it";
}

TEST(JustDone, freezingAndKeepingAGroupsOrderOnlyEverGrowsItAtItsEnd) {
    const JustDone::Orders drawn{{"web", {"a", "c", "b"}}, {"api", {"x"}}};
    // With nothing frozen yet for web, the drawn order is taken over whole, not just the row of c.
    EXPECT_EQ(JustDone::freeze("c", drawn, {}), (JustDonePlace{"web", {"a", "c", "b"}}));
    // The frozen order b, a stands although the list is drawn as a, c, b. Only c is added, at the
    // end, so rows already frozen do not move.
    EXPECT_EQ(JustDone::freeze("c", drawn, {{"web", {"b", "a"}}}), (JustDonePlace{"web", {"b", "a", "c"}}));
    // A card that no drawn group lists has no place to freeze.
    EXPECT_EQ(JustDone::freeze("nowhere", drawn, {}), std::nullopt);
    EXPECT_EQ(JustDone::place("a", {{"web", {"a"}}, {"api", {"a"}}}), (JustDonePlace{"api", {"a"}}))
        << "a card drawn twice is placed under the smallest label";

    const Groups groups{{"web", {"a", "c", "b"}}, {"api", {"x", "y"}}};
    // The kept order for web starts with x, which web does not hold, so it is ignored there. Then
    // b and a lead and the unlisted c follows. The group api has no kept order and stays as it
    // was.
    EXPECT_EQ(JustDone::keepOrder(groups, {{"web", {"x", "b", "a"}}}),
              (Groups{{"web", {"b", "a", "c"}}, {"api", {"x", "y"}}}));
    EXPECT_EQ(JustDone::keepOrder(groups, {}), groups);
}

TEST(JustDone, aHeldCardKeepsTheTabsItWasDrawnIn) {
    TabMembership membership;
    membership.done = {"a", "b"};
    membership.priority = {"a"};
    EXPECT_EQ(JustDone::tabs("a", membership), (std::set<PanelTab>{PanelTab::done, PanelTab::priority}));
    EXPECT_EQ(JustDone::tabs("z", membership), std::set<PanelTab>{});

    // The held set replaces the tabs of a listed card: a leaves done and priority and shows up in
    // working alone.
    const TabMembership held = membership.holding({{"a", {PanelTab::working}}, {"b", {}}, {"z", {PanelTab::working}}});
    EXPECT_EQ(held.working, Ids{"a"}) << "a card in no tab stays out of every tab";
    EXPECT_EQ(held.done, Ids{"b"}) << "an empty held set changes nothing";
    EXPECT_EQ(held.priority, Ids{});
}
