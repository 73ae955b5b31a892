/*
 * Checks which children and badges a progress strip draws in a given width, and how the same
 * entries fall into grid rows. The helpers turn outcomes into entries and glyphs back into short
 * names, so each expectation reads as a list. The expected values fit a cost of 9 points per child
 * and 12 per badge, with later entries counted as newer and kept first when room runs out.
 */
#include "TorvelCore/Status/Progress/ProgressLineLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace torvel;

namespace {

std::vector<ProgressEntry> entries(const std::vector<ProgressOutcome>& outcomes) {
    std::vector<ProgressEntry> result;
    for (std::size_t at = 0; at < outcomes.size(); ++at) {
        ProgressEntry entry;
        // The position becomes the child name, c0 being the oldest, so expected names show which
        // end of the list was dropped.
        entry.key = {"claude", "c" + std::to_string(at), "b"};
        entry.outcome = outcomes[at];
        result.push_back(entry);
    }
    return result;
}

// "c3" for a child tile, "+2" for running-or-completed badges, "stopped3" for the others.
std::vector<std::string> names(const std::vector<ProgressGlyph>& glyphs) {
    std::vector<std::string> result;
    for (const ProgressGlyph& glyph : glyphs) {
        // A badge without an outcome is the joint one for running and completed children and is
        // written as a plus sign.
        if (glyph.kind == ProgressGlyph::Kind::child) result.push_back(glyph.key.child);
        else result.push_back((glyph.outcome ? std::string(rawValue(*glyph.outcome)) : "+") + std::to_string(glyph.count));
    }
    return result;
}

using Names = std::vector<std::string>;
constexpr auto running = ProgressOutcome::running;
constexpr auto completed = ProgressOutcome::completed;
constexpr auto stopped = ProgressOutcome::stopped;

} // namespace

TEST(ProgressLineLayout, stripsDrawTheNewestChildrenThatFitAndCountTheRest) {
    struct Case {
        const char* name;
        std::vector<ProgressEntry> entries;
        ProgressCounts counts;
        double width;
        Names glyphs;
    };
    // With 30 points, three children and a badge need 3 * 9 + 12 = 39, two need 2 * 9 + 12 = 30,
    // so c3 and c4 stay and the badge counts 3. With 20 points even one child and a badge need 21,
    // so only the badge is left. Counts may exceed the entries: 4 stopped with one drawn leaves
    // stopped3. Counts without entries draw nothing.
    const std::vector<Case> cases{
        {"ten completed", entries(std::vector<ProgressOutcome>(10, completed)), {0, 10, 0, 0}, 108,
         {"c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "+2"}},
        {"counted beyond the entries", entries({stopped}), {0, 0, 4, 0}, 108, {"c0", "stopped3"}},
        {"no entries", {}, {2, 0, 0, 0}, 108, {}},
        {"shrinks for the badge", entries(std::vector<ProgressOutcome>(5, running)), {5, 0, 0, 0}, 30, {"c3", "c4", "+3"}},
        {"not a width", entries({running}), {1, 0, 0, 0}, NAN, {}},
        {"negative width", entries({running}), {1, 0, 0, 0}, -1, {}},
        {"no room even for a badge", entries({running, running}), {2, 0, 0, 0}, 0, {}},
        {"only a badge fits", entries({running, running, running}), {3, 0, 0, 0}, 20, {"+3"}},
        {"two badges need 24 points", entries({running, stopped}), {1, 0, 1, 0}, 17, {}},
    };
    // The last argument caps the children at eight, which is why ten completed entries leave two
    // for the badge although 108 points would hold more.
    for (const Case& c : cases) EXPECT_EQ(names(ProgressLineLayout::derive(c.entries, c.counts, c.width, 8)), c.glyphs) << c.name;
}

TEST(ProgressLineLayout, gridsHoldSevenChildrenAndTheGearInRowsOfFour) {
    auto shape = [](const std::vector<std::vector<ProgressGridCell>>& rows) {
        std::vector<std::size_t> sizes;
        for (const auto& row : rows) sizes.push_back(row.size());
        return sizes;
    };
    const auto nine = entries(std::vector<ProgressOutcome>(9, running));
    // Nine children are cut to the newest seven, c2 to c8; the gear is the eighth cell and
    // completes the second row of four.
    const auto grid = ProgressLineLayout::gridRows(nine, 2, false, 7, 4);
    EXPECT_EQ(shape(grid), (std::vector<std::size_t>{4, 4}));
    EXPECT_EQ(grid[0][0].key.child, "c2") << "the newest seven";
    EXPECT_EQ(grid[1][3].kind, ProgressGridCell::Kind::cog);
    EXPECT_EQ(shape(ProgressLineLayout::gridRows(entries({running, running, running}), 0, false, 7, 4)),
              (std::vector<std::size_t>{3}));
    // With the flag set, two cells come back and the second is c2. The stopped entries here are c0
    // and c2, and the count of 3 adds no gear.
    const auto plate = ProgressLineLayout::gridRows(entries({stopped, running, stopped, completed}), 3, true, 7, 4);
    ASSERT_EQ(shape(plate), (std::vector<std::size_t>{2}));
    EXPECT_EQ(plate[0][1].key.child, "c2");
    EXPECT_EQ(shape(ProgressLineLayout::gridRows({}, 1, false, 7, 4)), (std::vector<std::size_t>{1})) << "the gear alone";
    // One column puts each child in a row of its own.
    EXPECT_EQ(shape(ProgressLineLayout::gridRows(entries({running, running}), 0, false, 7, 1)), (std::vector<std::size_t>{1, 1}));
    EXPECT_TRUE(ProgressLineLayout::gridChildren(nine, 0, std::nullopt).empty());
}

TEST(ProgressLineLayout, derivesCountsFromTheEntriesWhenNoneAreGiven) {
    const auto ten = entries(std::vector<ProgressOutcome>(10, running));
    EXPECT_EQ(names(ProgressLineLayout::derive(ten, 108, 8)),
              (Names{"c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "+2"}));
    const auto mixed = entries({stopped, ProgressOutcome::unknown, completed, running});
    // 9 + 3 * 12 = 45 points hold exactly one child and three badges. The newest child c3 is
    // drawn, and the completed one goes into the plus badge.
    EXPECT_EQ(names(ProgressLineLayout::derive(mixed, 9 + 3 * 12, 1)), (Names{"c3", "+1", "stopped1", "unknown1"}));
    // A negative cap acts as zero: c3 joins the completed child in the badge, giving +2.
    EXPECT_EQ(names(ProgressLineLayout::derive(mixed, 9 + 3 * 12, -3)), (Names{"+2", "stopped1", "unknown1"}));
}

TEST(ProgressLineLayout, rowBudgetHoldsEveryChildAndThreeBadges) {
    // 7 * 9 + 3 * 12 = 99. A negative number of children counts as zero, which leaves the 36
    // points of the badges.
    EXPECT_EQ(ProgressLineLayout::rowBudget(7), 99);
    EXPECT_EQ(ProgressLineLayout::rowBudget(0), 36);
    EXPECT_EQ(ProgressLineLayout::rowBudget(-4), 36);
    // A strip given its budget never has to drop a child.
    const auto mixed = entries({stopped, ProgressOutcome::unknown, completed, running, running, running, running, running});
    // Eight entries less the three drawn leave running or completed, stopped and unknown ones, so
    // three children and three badges make six glyphs.
    EXPECT_EQ(ProgressLineLayout::derive(mixed, ProgressLineLayout::rowBudget(3), 3).size(), 6u);
}
