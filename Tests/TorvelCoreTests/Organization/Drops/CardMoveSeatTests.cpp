/*
 * Checks that a requested seat is clamped to the section the card belongs to. With two pinned
 * cards among five, a pinned card may take seats 0 to 2 and an unpinned one 2 to 5. A request
 * without a seat stays without one.
 */
#include "TorvelCore/Organization/Drops/CardMoveSeat.h"

#include <gtest/gtest.h>

using namespace torvel;

TEST(CardMoveSeat, keepsPinnedCardsAmongThePinnedAndOthersBelowThem) {
    struct Case {
        std::optional<long long> asked;
        bool pinned;
        std::optional<long long> seat;
    };
    // Five other cards drawn in the destination, the first two of them pinned.
    const Case cases[] = {
        {10, true, 2}, {-3, true, 0}, {1, true, 1}, {10, false, 5},
        {0, false, 2}, {3, false, 3}, {std::nullopt, false, std::nullopt}, {std::nullopt, true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardMoveSeat::clamped(c.asked, c.pinned, 2, 5), c.seat)
            << "asked " << c.asked.value_or(-99) << (c.pinned ? " pinned" : " unpinned");
    }
    // Both limits are 0 here, so the requested 4 becomes 0.
    EXPECT_EQ(CardMoveSeat::clamped(4, false, 0, 0), 0) << "an empty group takes the card first";
}
