/*
 * Checks that a cached roster is handed out until its time to live has passed, is replaced by a
 * later store and is dropped on request.
 */
#include "TorvelCore/Jump/HerdrRosterCache.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(HerdrRosterCache, keepsARosterFreshForItsTimeToLive) {
    TimePoint now = timePointFromSecondsSince1970(1'760'000'000);
    // The clock reads the local variable by reference, so changing it moves the cache's time.
    HerdrRosterCache cache(2, TorvelClock([&] { return now; }));
    EXPECT_EQ(cache.fresh(), std::nullopt);

    HerdrRoster first;
    first.unjoinableOccupants["p1"] = {"p1", std::nullopt, std::nullopt, "codex"};
    HerdrRoster second = first;
    second.unjoinableOccupants["p1"].agent = "claude";
    EXPECT_NE(first, second) << "rosters that differ in one occupant's agent";

    cache.store(first);
    now = addingSeconds(now, 1.9);
    EXPECT_EQ(cache.fresh(), first);
    // The age is now 1.9 + 0.1 = 2 seconds, equal to the limit.
    now = addingSeconds(now, 0.1);
    EXPECT_EQ(cache.fresh(), std::nullopt) << "exactly the time to live is stale";

    cache.store(first);
    cache.store(second);
    EXPECT_EQ(cache.fresh(), second);
    now = addingSeconds(now, -5);
    EXPECT_EQ(cache.fresh(), second) << "a clock that went back counts as fresh";
    cache.invalidate();
    EXPECT_EQ(cache.fresh(), std::nullopt);
}
