/*
 * Covers where a dragged group may land. The pinned flags split the list into bands, the header
 * frames supply a line for each slot, begin() turns both into a drag state, and drop() translates
 * the pointer's y into a place within the band. stepMove() reaches the same kind of result without
 * a pointer, one place at a time. The tests share one set of groups and frames, so changing a
 * frame shifts many expected numbers.
 */
#include "TorvelCore/List/Drag/GroupDragGeometry.h"

#include "Support/DragFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using namespace torvel::GroupDragGeometry;

namespace {

// Two user-pinned groups, then two others, the last folded; a trailing header R below them.
std::vector<DragSection> groups() {
    std::vector<DragSection> sections;
    for (const char* label : {"P1", "P2", "U1", "U2"}) {
        DragSection section = DragFixture::group(label);
        section.isUserPinned = label[0] == 'P';
        sections.push_back(section);
    }
    sections[3].collapsed = true;
    return sections;
}

// Headers start 100 pt apart. R has a frame but no entry in groups(), so it marks where the
// content below the groups begins.
DragFrames headerFrames() {
    return {{"P1", {0, 0, 300, 24}}, {"P2", {0, 100, 300, 24}}, {"U1", {0, 200, 300, 24}},
            {"U2", {0, 300, 300, 24}}, {"R", {0, 400, 300, 24}}};
}

// Grabs the header 5 pt below its top and then sets the pointer to a position in the list, so
// pointerY is not a distance from the grab point.
GroupDragState dragged(const std::string& label, double pointerY) {
    DragRequest request{label, 10, 0, 60, 500};
    request.startY = DragFrameIndex{headerFrames()}.find(label)->y + 5;
    auto state = begin(request, groups(), DragFrameIndex{headerFrames()});
    EXPECT_TRUE(state) << label;
    state->pointerY = pointerY;
    return *state;
}

} // namespace

TEST(GroupDragGeometry, bandsKeepPinnedGroupsApartFromTheRest) {
    struct Case {
        std::string label;
        // A half-open index range: {2, 4} covers U1 and U2 at indices 2 and 3. A label that is not
        // in the list has no band.
        std::optional<std::pair<int, int>> band;
    };
    for (const Case& c : std::vector<Case>{{"P1", {{0, 2}}}, {"P2", {{0, 2}}}, {"U1", {{2, 4}}}, {"U2", {{2, 4}}}, {"none", {}}}) {
        const auto band = dragBand(c.label, groups());
        ASSERT_EQ(band.has_value(), c.band.has_value()) << c.label;
        if (band) {
            EXPECT_EQ(std::make_pair(band->lower, band->upper), *c.band) << c.label;
        }
    }
    EXPECT_FALSE(dragBand("P1", {}));
}

TEST(GroupDragGeometry, slotLinesSitInTheGapsAboveTheHeaders) {
    const DragFrameIndex headers{headerFrames()};
    // A line sits 2 pt below the top of its header, 102 for the one at 100. The folded U2 gives
    // 300 + 2 - 8 = 294.
    EXPECT_EQ(dragSlotTops(groups(), headers), (std::vector<double>{2, 102, 202, 294})) << "a folded header's line is 8 higher";
    // One header without a frame voids the whole result, so the slots can't fall out of step with
    // the group indices.
    EXPECT_FALSE(dragSlotTops(groups(), DragFrameIndex{{{"P1", {0, 0, 300, 24}}}}));
    // R at 400 gives 400 - 6 = 394, and the passed bottom of 999 is ignored. When no later header
    // is known the passed bottom counts, less 10: 500 - 10 = 490.
    EXPECT_EQ(dragContentBottom(groups(), headers, 999), 394) << "just above the first header after the groups";
    EXPECT_EQ(dragContentBottom(groups(), DragFrameIndex{{{"P1", {0, 0, 300, 24}}}}, 500), 490);

    const GroupDragState state = dragged("U1", 0);
    EXPECT_EQ(state.slots.back().y, 397) << "half the gap below the bottom line";
    EXPECT_EQ(state.draggedIndex, 2);
    EXPECT_FALSE(state.pinned);
    // A press on the header's buttons never drags, nor does a list with an unmeasured header.
    EXPECT_FALSE(begin({"U1", 241, 205, 60, 500}, groups(), DragFrameIndex{headerFrames()}));
    // The header is 300 wide and its buttons take 60, so the draggable part ends at 240: x = 239
    // starts a drag and 241 does not.
    EXPECT_TRUE(begin({"U1", 239, 205, 60, 500}, groups(), DragFrameIndex{headerFrames()}));
    auto unmeasured = headerFrames();
    unmeasured.erase(unmeasured.begin());
    EXPECT_FALSE(begin({"U1", 10, 205, 60, 500}, groups(), DragFrameIndex{unmeasured}));
}

TEST(GroupDragGeometry, dropsLandWithinTheBandAndNeverOnTheOwnPlace) {
    struct Case {
        const char* label;
        double pointerY;
        std::optional<GroupDragState::Drop> drop;
    };
    // The lines directly above and below the dragged group both mean its own place, hence no drop.
    // A drop's index is the place in the finished order: U1 let go below U2 ends at index 1 of its
    // band of two.
    const std::vector<Case> cases{
        {"U1", 205, std::nullopt},                                 // own place
        {"U1", 297, std::nullopt},                                 // the line right below it
        {"U1", 395, GroupDragState::Drop{{"U1", "U2"}, 1}},
        {"U1", 0, std::nullopt},                                   // clamped to the band's top: own place
        {"U2", 0, GroupDragState::Drop{{"U1", "U2"}, 0}},          // never above the pinned groups
        {"P1", 400, GroupDragState::Drop{{"P1", "P2"}, 1}},        // a pinned group stays in its band
    };
    for (const Case& c : cases) EXPECT_EQ(dragged(c.label, c.pointerY).drop(), c.drop) << c.label << " at " << c.pointerY;
}

TEST(GroupDragGeometry, stepMovesStayInsideTheBand) {
    EXPECT_FALSE(stepMove("U1", groups(), -1)) << "the first unpinned group cannot climb over the pinned ones";
    EXPECT_FALSE(stepMove("U2", groups(), +1));
    EXPECT_FALSE(stepMove("P2", groups(), +1));
    // The move carries the band's labels in their old order plus the target index. The last value
    // tells which band it is, true for the pinned one.
    EXPECT_EQ(stepMove("U2", groups(), -1), (GroupMove{"U2", {"U1", "U2"}, 0, false}));
    EXPECT_EQ(stepMove("P1", groups(), +1), (GroupMove{"P1", {"P1", "P2"}, 1, true}));
    EXPECT_FALSE(stepMove("none", groups(), +1));
}
