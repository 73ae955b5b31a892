/*
 * Follows a card drop from the slots a group offers, through the pointer's choice of one, to the
 * target seat, and then checks the similar snapping used for whole groups. Slots count gaps
 * between cards as drawn, with the dragged card still in place, while targets count seats after it
 * has been lifted out. The two differ by one below the card's old seat. Coordinates are small
 * round numbers, so that ties and limits fall on exact values.
 */
#include "TorvelCore/Organization/Drops/CardDropResolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;
using namespace torvel::CardDropResolver;

namespace {

std::vector<int> seats(const std::vector<Slot>& slots) {
    std::vector<int> result;
    for (const Slot& slot : slots) result.push_back(slot.seat);
    return result;
}

// Builds slots whose index is their position in ys, so an expected index can be read straight from
// the list.
std::vector<GroupDropSnapper::Slot> at(const std::vector<double>& ys) {
    std::vector<GroupDropSnapper::Slot> slots;
    for (std::size_t i = 0; i < ys.size(); ++i) slots.push_back({static_cast<int>(i), ys[i]});
    return slots;
}

} // namespace

TEST(CardDropResolver, offersTheSectionTheDraggedCardMayMoveWithin) {
    // Five cards, the first two pinned. An unpinned card may go to seats 2 to 5 and a pinned one
    // to 0 to 2, so both sections share seat 2 as their border.
    const DrawnGroup five{"G", {"p1", "p2", "a", "b", "c"}, 2, false};
    const auto unpinned = candidates({five}, false);
    EXPECT_EQ(seats(unpinned), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(unpinned.front(), (Slot{"G", 2, Slot::Kind::beforeCard, "a"}));
    EXPECT_EQ(unpinned.back().kind, Slot::Kind::pastLast);
    const auto pinned = candidates({five}, true);
    EXPECT_EQ(seats(pinned), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(pinned.back().kind, Slot::Kind::pastLast) << "past the pinned block, although a card stands there";
    for (bool draggingPinned : {false, true}) {
        // A folded group offers one strip whether or not the dragged card is pinned, because its
        // cards are not there to aim between.
        EXPECT_EQ(candidates({{"F", {"x"}, 1, true}}, draggingPinned), (std::vector<Slot>{{"F", 0, Slot::Kind::strip, {}}}));
    }
    EXPECT_EQ(candidates({{"E", {}, 0, false}}, false), (std::vector<Slot>{{"E", 0, Slot::Kind::pastLast, {}}}));
    // The open group fills indexes 0 to 3 with its four unpinned slots, so F starts at 4.
    EXPECT_EQ(firstSlotIndex("F", candidates({five, {"F", {}, 0, true}}, false)), 4);
    EXPECT_EQ(firstSlotIndex("none", unpinned), std::nullopt);
}

TEST(CardDropResolver, turnsASlotIntoATarget) {
    struct Case {
        Slot slot;
        std::optional<Target> target;
    };
    // The dragged card sits at seat 1 of G. Slots 1 and 2 are the gaps on either side of it and
    // mean no move. Slot 4 becomes seat 3 because lifting the card shifts the later ones up. In H
    // nothing is lifted, so slot 2 stays seat 2, and a strip gives the group without a seat.
    const std::vector<Case> cases{
        {{"G", 1, Slot::Kind::beforeCard, "b"}, std::nullopt},
        {{"G", 2, Slot::Kind::beforeCard, "c"}, std::nullopt},
        {{"G", 4, Slot::Kind::pastLast, {}}, Target{"G", 3}},
        {{"G", 0, Slot::Kind::beforeCard, "a"}, Target{"G", 0}},
        {{"G", 0, Slot::Kind::strip, {}}, std::nullopt},
        {{"H", 0, Slot::Kind::strip, {}}, Target{"H", std::nullopt}},
        {{"H", 2, Slot::Kind::beforeCard, "z"}, Target{"H", 2}},
    };
    for (const Case& c : cases) EXPECT_EQ(target(c.slot, "G", 1), c.target) << c.slot.group << c.slot.seat;
}

TEST(CardDropResolver, judgesThePointerByRefusalsHeadersNearnessAndWalls) {
    const auto slots = at({10, 30, 50});
    const std::vector<RefusedGroup> refused{{"R", {0, 0, 100, 20}}};
    // G's header points at slot 2 and H's at slot 7, which does not exist. At y 25 the nearest
    // slot is 1, so getting 2 shows that the header wins. At y 70 the choice returns to the
    // nearest slot, 2 at y 50.
    const std::vector<HeaderZone> zones{{"G", 0, 40, 2}, {"H", 60, 80, 7}};
    EXPECT_EQ(verdict({5, 5}, slots, 0, refused, {}, zones), (Verdict{Verdict::Kind::refused, 0, false, "R"}));
    EXPECT_EQ(verdict({5, 25}, slots, 0, refused, {}, zones).index, 2) << "a header chooses its slot";
    EXPECT_EQ(verdict({5, 70}, slots, 0, {}, {}, zones).index, 2) << "a zone naming no slot falls back";
    EXPECT_EQ(verdict({5, 20}, slots, 0, {}, {}, {}).index, 0) << "ties keep the earlier slot";
    // The pointer at 25 is nearest to slot 1 at y 30. A wall ending at 30.5, half a unit from that
    // slot, counts as clamping, and one ending at 30.6 does not. A pointer at 31 is already past
    // the wall.
    EXPECT_TRUE(verdict({5, 25}, slots, 0, {}, {{"G", 0, 30.5}}, {}).clampedToBand);
    EXPECT_FALSE(verdict({5, 25}, slots, 0, {}, {{"G", 0, 30.6}}, {}).clampedToBand);
    EXPECT_FALSE(verdict({5, 31}, slots, 0, {}, {{"G", 0, 30.5}}, {}).clampedToBand);
}

TEST(GroupDropSnapper, snapsWithinTheBandAndReportsTheClamp) {
    // Each slot lies 4 below the given edge, half of the gap of 8, and the bottom at 120 adds a
    // final slot after the last group.
    EXPECT_EQ(GroupDropSnapper::slots({10, 60}, 120, 8),
              (std::vector<GroupDropSnapper::Slot>{{0, 14}, {1, 64}, {2, 124}}));
    EXPECT_TRUE(GroupDropSnapper::slots({}, 120, 8).empty());
    const auto six = at({0, 10, 20, 30, 40, 50});
    // Only slots 2 to 4 are allowed, so y 0 gives 2 and y 99 gives 4, although nearer slots exist
    // outside the band.
    EXPECT_EQ(GroupDropSnapper::snap(0, six, 2, {2, 4}).index, 2);
    EXPECT_EQ(GroupDropSnapper::snap(99, six, 2, {2, 4}).index, 4);
    EXPECT_TRUE(GroupDropSnapper::snapInBand(0, six, 2, {2, 4}).clampedToBand);
    EXPECT_FALSE(GroupDropSnapper::snapInBand(99, six, 2, {2, 4}).clampedToBand) << "below the band never clamps";
    // The band starts at the very first slot, so there is nothing above it to be held back from.
    EXPECT_FALSE(GroupDropSnapper::snapInBand(0, six, 0, {0, 2}).clampedToBand);
    EXPECT_EQ(GroupDropSnapper::snap(5, six, 0, {0, 6}).index, 0) << "ties keep the earlier slot";
    // Slots 2 and 3 surround the group at index 2 and change nothing. Slot 5 becomes 4 once the
    // group is taken out, while slot 0 lies above it and needs no shift.
    EXPECT_EQ(GroupDropSnapper::destination(2, 2), std::nullopt);
    EXPECT_EQ(GroupDropSnapper::destination(3, 2), std::nullopt);
    EXPECT_EQ(GroupDropSnapper::destination(5, 2), 4);
    EXPECT_EQ(GroupDropSnapper::destination(0, 2), 0);
}
