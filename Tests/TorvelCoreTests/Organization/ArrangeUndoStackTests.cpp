/*
 * Exercises the undo stack for card moves, using receipts captured from tiny documents that hold a
 * single card. A move is offered together with the document as it stood before that move and a
 * predicate that tells whether an older entry still applies. The stack then drops entries that no
 * longer apply, folds the move into the newest entry if it concerns the same card, or adds it on
 * top.
 */
#include "TorvelCore/Organization/ArrangeUndoStack.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// A card `key` resting in `group`, with its home there.
OrganizationEnvelope cardIn(const std::string& key, const std::string& group) {
    OrganizationEnvelope document;
    document.cardOrder[group] = {key};
    document.homes[key] = group;
    return document;
}

// The receipt covers all three places a move touches: the card's home and the card orders of both
// groups. Leaving one out would make the restored document differ from the earlier one.
ArrangeReceipt move(const std::string& key, const std::string& from, const std::string& to) {
    const std::vector<ArrangeField> fields{ArrangeField::home(key), ArrangeField::cardOrder(from),
                                           ArrangeField::cardOrder(to)};
    return *ArrangeReceipt::capture(ArrangeSubject::card(key, "s-" + key), from, to, fields, cardIn(key, from),
                                    cardIn(key, to));
}

// Lets an older entry stay only while the document still shows the state its receipt left behind.
const ArrangeUndoStack::Applies holdsOnly = [](const ArrangeReceipt& receipt, const OrganizationEnvelope& on) {
    return receipt.holds(on);
};

} // namespace

TEST(ArrangeUndoStack, foldsConsecutiveMovesOfOneCardAndDropsAMoveBack) {
    ArrangeUndoStack stack;
    stack.offer(move("x", "A", "B"), cardIn("x", "A"), holdsOnly);
    const std::optional<ArrangeReceipt> top = stack.offer(move("x", "B", "C"), cardIn("x", "B"), holdsOnly);
    ASSERT_EQ(stack.entries.size(), 1u);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->origin, "A");
    EXPECT_EQ(top->destination, "C");
    // Equality here also requires that the order entry for C is gone altogether, since cardIn
    // lists only the group the card rests in.
    EXPECT_EQ(top->restoring(cardIn("x", "C")), cardIn("x", "A")) << "one undo brings the card from C back to A";

    ArrangeUndoStack back;
    back.offer(move("x", "A", "B"), cardIn("x", "A"), holdsOnly);
    EXPECT_EQ(back.offer(move("x", "B", "A"), cardIn("x", "B"), holdsOnly), std::nullopt);
    EXPECT_TRUE(back.entries.empty()) << "a move back to where the card came from leaves nothing to undo";
}

TEST(ArrangeUndoStack, keepsMovesOfDifferentCardsApartAndNeverMergesIntoACoveredEntry) {
    ArrangeUndoStack stack;
    stack.offer(move("x", "A", "B"), cardIn("x", "A"), holdsOnly);
    // A predicate that accepts everything keeps x's entry alive, so this checks covering and not
    // the dropping of stale entries.
    stack.offer(move("y", "A", "B"), cardIn("x", "B"), [](const ArrangeReceipt&, const OrganizationEnvelope&) {
        return true;
    });
    ASSERT_EQ(stack.entries.size(), 2u);
    EXPECT_TRUE(stack.entries[0].covered);
    EXPECT_FALSE(stack.entries[1].covered);
    EXPECT_EQ(stack.newest()->subject.key, "y");

    // The newest entry is y's; a move of x now stands on its own.
    stack.offer(move("x", "B", "C"), cardIn("x", "B"), [](const ArrangeReceipt&, const OrganizationEnvelope&) {
        return true;
    });
    // Without y in between, A to B and B to C would have folded into one entry. The move of x may
    // not reach past y, so there are three.
    EXPECT_EQ(stack.entries.size(), 3u);
}

TEST(ArrangeUndoStack, dropsAnEntryThatNoLongerAppliesAndKeepsFiveAtMost) {
    ArrangeUndoStack stack;
    stack.offer(move("x", "A", "B"), cardIn("x", "A"), holdsOnly);
    // The document moved on since: x's receipt no longer holds, so it goes.
    stack.offer(move("y", "A", "B"), cardIn("y", "A"), holdsOnly);
    ASSERT_EQ(stack.entries.size(), 1u);
    EXPECT_EQ(stack.newest()->subject.key, "y");

    ArrangeUndoStack full;
    // Seven different cards are pushed onto a stack that holds five, so a and b fall off the
    // bottom. push takes no document, so nothing is checked for still applying.
    for (const std::string key : {"a", "b", "c", "d", "e", "f", "g"}) full.push(move(key, "A", "B"));
    ASSERT_EQ(full.entries.size(), ArrangeUndoStack::capacity);
    EXPECT_EQ(full.entries.front().receipt.subject.key, "c") << "the oldest go first";
    EXPECT_EQ(full.newest()->subject.key, "g");
}
