/*
 * Checks how a session list becomes keyed rows and how one set of rows is turned into the next.
 * listRows flattens sections into rows, and rowsEdits compares two key lists and returns remove,
 * insert and move edits. The edit tests replay those edits one after another on the old keys and
 * expect the new ones, so an edit's indices count in the list as the earlier edits left it.
 * Hand-written cases fix the exact kinds of edit, while seeded random rounds cover mixtures of
 * kept, coming and going rows.
 */
#include "TorvelCoreTests/List/ListFixtures.h"
#include "TorvelCore/List/ListRows.h"
#include "TorvelCore/List/RowsEdit.h"

#include <gtest/gtest.h>

#include <random>

using namespace torvel;
using namespace torvel::SessionListView;
using torvel::testing::groupSection;

namespace {

using Keys = std::vector<std::string>;

Keys keysOf(const std::vector<ListRow>& rows) {
    Keys keys;
    for (const ListRow& row : rows) keys.push_back(row.key);
    return keys;
}

// Replays the edits on its own copy of the keys. A move only goes upward: the rotation takes the
// range from `to` through `from`, puts its last key first and shifts the others down by one, so
// from 3 to 0 turns a, b, c, d into d, a, b, c. A `to` above `from` would give std::rotate an
// invalid range.
Keys applied(Keys rows, const std::vector<RowsEdit>& edits) {
    for (const RowsEdit& edit : edits) {
        switch (edit.kind) {
        case RowsEdit::Kind::remove: rows.erase(rows.begin() + edit.from); break;
        case RowsEdit::Kind::insert: rows.insert(rows.begin() + edit.to, edit.key); break;
        case RowsEdit::Kind::move:
            EXPECT_LT(edit.to, edit.from);
            std::rotate(rows.begin() + edit.to, rows.begin() + edit.from, rows.begin() + edit.from + 1);
            break;
        }
    }
    return rows;
}

} // namespace

TEST(ListRows, flattensSectionsIntoHeadersStripsCardsLandingsAndTheLinesBelow) {
    Section lane = groupSection(std::string(justDoneLabel), {"d1"});
    lane.kind = SectionKind::justDone;
    Section held = groupSection("held", {});
    // A held section without cards still yields its header and one landing row, l:held.
    held.isArrangeHeld = true;
    Section bare = groupSection("", {"b1"});
    // A bare section has no header row, so b1's card is its first row and has to carry
    // opensSection itself.
    bare.kind = SectionKind::bare;
    ListRowsInput input{{lane, groupSection("api", {"a1", "a2"}), groupSection("web", {"w1"}), held, bare},
                        {"web"}, true, true, true, true};
    const std::vector<ListRow> rows = listRows(input);
    // web is named in the input's set, so it shrinks to the single row s:web and its card w1 gets
    // no row.
    EXPECT_EQ(keysOf(rows), (Keys{"j:\x01just-done", "c:d1", "h:api", "c:a1", "c:a2", "s:web", "h:held", "l:held",
                                  "c:b1", "t:empty", "t:residue", "x:expand"}));
    EXPECT_EQ(rows[3].sessionId, "a1");
    // The section number is the zero-based place in the input: the lane is 0, so api's cards carry
    // 1.
    EXPECT_EQ(rows[3].section, 1);
    EXPECT_TRUE(rows[2].opensSection);
    EXPECT_FALSE(rows[3].opensSection);
    EXPECT_TRUE(rows[8].opensSection) << "a bare section opens with its card";
    EXPECT_TRUE(rows[0].opensList);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const ListRow& row) { return row.opensList; }), 1);

    // With two cards in the lane the first four rows are its header, d1, d2 and api's header.
    // Places count the cards from 0 and rows off the plate hold -1, which gives -1, 0, 1, -1.
    input.rest.front().ids = {"d1", "d2"};
    input.rest.front().visibleIds = {"d1", "d2"};
    const std::vector<ListRow> block = listRows(input);
    std::vector<std::pair<int, bool>> plate;
    for (std::size_t at = 0; at < 4; ++at) plate.emplace_back(block[at].blockPlace, block[at].closesBlock);
    EXPECT_EQ(plate, (std::vector<std::pair<int, bool>>{{-1, false}, {0, false}, {1, true}, {-1, false}}))
        << "the just-done block's cards are placed on one plate that closes under the last";

    input.tabLines = false;
    input.expandLink = false;
    EXPECT_EQ(keysOf(listRows(input)).back(), "c:b1");
}

TEST(RowsEdit, turnsOneKeyedListIntoAnotherTouchingOnlyWhatChanged) {
    struct Case {
        const char* name;
        Keys before;
        Keys after;
        std::vector<RowsEdit::Kind> kinds;
    };
    using K = RowsEdit::Kind;
    // Kinds are compared in order, so these cases also fix that a removal comes before the
    // insertions in "everything new", and that a row present in both lists is moved rather than
    // removed and inserted again. In "card to another group" the single move lifts h2 from 2 to 1;
    // pushing x down instead would break the rule that moves go upward.
    const std::vector<Case> cases{
        {"unchanged", {"a", "b", "c"}, {"a", "b", "c"}, {}},
        {"insert in the middle", {"a", "c"}, {"a", "b", "c"}, {K::insert}},
        {"remove", {"a", "b", "c"}, {"a", "c"}, {K::remove}},
        {"card to another group", {"h1", "x", "h2"}, {"h1", "h2", "x"}, {K::move}},
        {"last to first", {"a", "b", "c", "d"}, {"d", "a", "b", "c"}, {K::move}},
        {"everything new", {"a"}, {"b", "c"}, {K::remove, K::insert, K::insert}},
        {"from empty", {}, {"a"}, {K::insert}},
        {"to empty", {"a", "b"}, {}, {K::remove, K::remove}},
    };
    for (const Case& each : cases) {
        const std::vector<RowsEdit> edits = rowsEdits(each.before, each.after);
        EXPECT_EQ(applied(each.before, edits), each.after) << each.name;
        std::vector<K> kinds;
        for (const RowsEdit& edit : edits) kinds.push_back(edit.kind);
        EXPECT_EQ(kinds, each.kinds) << each.name;
    }
}

// Rows kept in place above and below a changed stretch are never touched, whatever the stretch does.
TEST(RowsEdit, rowsInPlaceAroundAChangedStretchAreLeftAlone) {
    // The fixed seed repeats the same rounds on each run with the same standard library, so a
    // reported round number can be reproduced.
    std::mt19937 random(58);
    for (int round = 0; round < 200; ++round) {
        const int headCount = static_cast<int>(random() % 4);
        const int tailCount = static_cast<int>(random() % 4);
        Keys head;
        Keys tail;
        for (int i = 0; i < headCount; ++i) head.push_back("h" + std::to_string(i));
        for (int i = 0; i < tailCount; ++i) tail.push_back("t" + std::to_string(i));
        Keys middleBefore;
        Keys middleAfter;
        // Before draws from m0 to m5 and after from m2 to m7, so m0 and m1 can only go, m6 and m7
        // can only come, and m2 to m5 may stay, go or come.
        for (int i = 0; i < 6; ++i) {
            if (random() % 3 != 0) middleBefore.push_back("m" + std::to_string(i));
            if (random() % 3 != 0) middleAfter.push_back("m" + std::to_string(i + 2));
        }
        std::shuffle(middleAfter.begin(), middleAfter.end(), random);
        Keys before = head;
        before.insert(before.end(), middleBefore.begin(), middleBefore.end());
        before.insert(before.end(), tail.begin(), tail.end());
        Keys after = head;
        after.insert(after.end(), middleAfter.begin(), middleAfter.end());
        after.insert(after.end(), tail.begin(), tail.end());
        const std::vector<RowsEdit> edits = rowsEdits(before, after);
        ASSERT_EQ(applied(before, edits), after) << "round " << round;
        // Edits of all three kinds must carry their row's key, since the first letter is what
        // tells a middle row from the head and tail.
        for (const RowsEdit& edit : edits) {
            EXPECT_EQ(edit.key.front(), 'm') << "round " << round << ": " << edit.key << " was in place";
        }
    }
}

TEST(RowsEdit, anyShuffleOfKeptRowsWithComingAndGoingOnesIsReproduced) {
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round) {
        Keys before;
        for (int i = 0; i < 30; ++i) {
            if (random() % 3 != 0) before.push_back("k" + std::to_string(i));
        }
        Keys after;
        // The ranges overlap in k10 to k29. Keys below k10 can only go and keys from k30 can only
        // come, so a round mixes removals and insertions with reordered kept rows.
        for (int i = 10; i < 40; ++i) {
            if (random() % 3 != 0) after.push_back("k" + std::to_string(i));
        }
        std::shuffle(after.begin(), after.end(), random);
        const std::vector<RowsEdit> edits = rowsEdits(before, after);
        ASSERT_EQ(applied(before, edits), after) << "round " << round;
        for (const RowsEdit& edit : edits) {
            // A correct end result is not enough: removing a kept row and inserting it again would
            // also replay properly, so a removed key must be absent from the new list.
            if (edit.kind == RowsEdit::Kind::remove) {
                EXPECT_EQ(std::find(after.begin(), after.end(), edit.key), after.end());
            }
        }
    }
}
