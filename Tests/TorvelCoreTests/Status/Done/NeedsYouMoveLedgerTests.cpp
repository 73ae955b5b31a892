/*
 * Checks the ledger that decides which cards are announced as moving into the needs-you list. A
 * seed sets the baseline, observe compares later standers against it and asks a predicate whether
 * each newcomer may be announced, and moved adds arrivals directly. The arriving ids and the move
 * token are the state carried between calls, so seed has to come before observe.
 */
#include "TorvelCore/Status/Done/NeedsYouMoveLedger.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

using Ids = NeedsYouMoveLedger::Ids;

// Drawn elsewhere and not engaged.
std::function<bool(const std::string&)> announcing(Ids drawnElsewhere, Ids engaged = {}) {
    // Both sets are captured by value because the returned function outlives the parameters.
    return [drawnElsewhere, engaged](const std::string& id) { return drawnElsewhere.contains(id) && !engaged.contains(id); };
}

} // namespace

TEST(NeedsYouMoveLedger, announcesOnlyNewStandersTheListDrewElsewhereAndNobodyIsBusyWith) {
    const struct {
        const char* name;
        Ids standing;
        Ids drawnElsewhere;
        Ids engaged;
        Ids arriving;
        std::int64_t token;
    } cases[] = {
        {"a grouped card starts needing the user", {"old", "a"}, {"a", "b"}, {}, {"a"}, 1},
        {"a brand-new card has no place to come from", {"old", "new"}, {"a"}, {}, {}, 0},
        {"an engaged card waits until it is let go", {"old", "a"}, {"a"}, {"a"}, {}, 0},
        {"two cards arrive in one move", {"old", "a", "b"}, {"a", "b"}, {}, {"a", "b"}, 1},
        {"the card standing at the seed never arrives", {"old"}, {"old"}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        NeedsYouMoveLedger ledger;
        ledger.seed({"old"});
        // The ledger is fresh in each row, so its token can only be 0 or 1 after one observe, and
        // a positive token doubles as the expected return value.
        EXPECT_EQ(ledger.observe(c.standing, announcing(c.drawnElsewhere, c.engaged)), c.token > 0) << c.name;
        EXPECT_EQ(ledger.arrivingIds(), c.arriving) << c.name;
        EXPECT_EQ(ledger.moveToken(), c.token) << c.name;
    }
}

TEST(NeedsYouMoveLedger, keepsArrivalsWhileTheyStandAndForgetsEverythingWithTheList) {
    NeedsYouMoveLedger ledger;
    EXPECT_FALSE(ledger.observe({"a"}, announcing({"a"}))) << "nothing is observed before the list opens";
    EXPECT_EQ(ledger.moveToken(), 0);

    ledger.seed({});
    ledger.observe({"a", "b"}, announcing({"a", "b"}));
    EXPECT_FALSE(ledger.observe({"a", "b"}, announcing({"a", "b"}))) << "standing on is no new move";
    // The return value reports a change in the arriving ids, while the token counts moves.
    // Dropping a changes the ids but leaves the token at 1.
    EXPECT_TRUE(ledger.observe({"b"}, announcing({"a", "b"}))) << "an answered card drops out";
    EXPECT_EQ(ledger.arrivingIds(), (Ids{"b"}));
    EXPECT_EQ(ledger.moveToken(), 1);

    // An explicit move needs no predicate: c joins the b still arriving and the token rises from 1
    // to 2.
    ledger.moved({"c"});
    EXPECT_EQ(ledger.arrivingIds(), (Ids{"b", "c"}));
    EXPECT_EQ(ledger.moveToken(), 2);

    EXPECT_TRUE(ledger.forget());
    EXPECT_TRUE(ledger.arrivingIds().empty());
    EXPECT_FALSE(ledger.observed());
    EXPECT_FALSE(ledger.forget()) << "forgetting twice wakes nobody";
}
