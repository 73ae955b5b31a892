/*
 * Captures receipts of arrangement changes from a before and an after document, then undoes,
 * merges and words them. A receipt holds the old and new values of the fields it was given and
 * nothing else, which lets an undo leave unrelated later changes in place. It applies only while
 * those fields still have their new values. Merging two moves of one card takes the old values
 * from the first and the new ones from the second.
 */
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

using Keys = std::vector<std::string>;

OrganizationEnvelope withOrder(std::map<std::string, Keys> order, std::map<std::string, std::string> homes = {}) {
    OrganizationEnvelope document;
    document.cardOrder = std::move(order);
    document.homes = std::move(homes);
    return document;
}

// The three fields a card move can change: its home and the lists of both groups. The home is that
// of "x" whichever card the receipt is about.
std::vector<ArrangeField> moveFields(const std::string& from, const std::string& to) {
    return {ArrangeField::home("x"), ArrangeField::cardOrder(from), ArrangeField::cardOrder(to)};
}

const ArrangeSubject cardX = ArrangeSubject::card("x", "s1");

} // namespace

TEST(ArrangeReceipt, capturesAndRestoresOnlyItsFields) {
    const OrganizationEnvelope before = withOrder({{"A", {"x", "y"}}});
    const OrganizationEnvelope after = withOrder({{"A", {"y"}}, {"B", {"x"}}}, {{"x", "B"}});
    // The same document on both sides means nothing changed, so there is no receipt.
    EXPECT_EQ(ArrangeReceipt::capture(cardX, "A", "A", {ArrangeField::cardOrder("A")}, before, before), std::nullopt);

    const auto receipt = ArrangeReceipt::capture(cardX, "A", "B", moveFields("A", "B"), before, after);
    ASSERT_TRUE(receipt);
    // B had no list before the move, and the receipt records that as nullopt, not as an empty
    // list. The undo can then erase B's entry.
    EXPECT_EQ(receipt->before.at(ArrangeField::cardOrder("B")), ArrangeValue::list(std::nullopt));
    EXPECT_EQ(receipt->reseatedGroups(), (Keys{"A", "B"}));
    EXPECT_EQ(receipt->words(), (ArrangeWords{ArrangeWords::Kind::moved, "B"}));

    OrganizationEnvelope later = after;
    // This change lies outside the captured fields, so it neither blocks the undo nor is lost by
    // it.
    later.groups = {"unrelated"};
    const auto restored = receipt->restoring(later);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->cardOrder, before.cardOrder) << "B's list goes again rather than staying empty";
    EXPECT_TRUE(restored->homes.empty());
    EXPECT_EQ(restored->groups, Keys{"unrelated"});

    OrganizationEnvelope moved = after;
    // The extra z means B's list no longer matches the value the receipt left there. The whole
    // undo is refused, since restoring would throw away the later change.
    moved.cardOrder["B"] = {"x", "z"};
    EXPECT_FALSE(receipt->holds(moved));
    EXPECT_EQ(receipt->restoring(moved), std::nullopt);
}

TEST(ArrangeReceipt, restoresAGroupOrderFromNothingAsTheEmptyList) {
    OrganizationEnvelope document;
    document.groups = {"a"};
    // Groups are a plain list that cannot be absent, so nullopt clears it. For a card list the
    // same value removes the map entry.
    const OrganizationEnvelope cleared = setting(document, ArrangeValue::list(std::nullopt), ArrangeField::groups());
    EXPECT_TRUE(cleared.groups.empty());
    EXPECT_EQ(setting(document, ArrangeValue::home("x"), ArrangeField::groups()), document)
        << "a value of the other kind changes nothing";
}

TEST(ArrangeReceipt, mergesMovesOfOneCard) {
    const OrganizationEnvelope inA = withOrder({{"A", {"x"}}});
    const OrganizationEnvelope inB = withOrder({{"B", {"x"}}}, {{"x", "B"}});
    const OrganizationEnvelope inC = withOrder({{"C", {"x"}}}, {{"x", "C"}});
    const auto first = *ArrangeReceipt::capture(cardX, "A", "B", moveFields("A", "B"), inA, inB);
    // The second argument differs from the first receipt's s1, yet the two still merge: the key
    // "x" decides whether it is the same card.
    const auto second = *ArrangeReceipt::capture(ArrangeSubject::card("x", "s2"), "B", "C", moveFields("B", "C"), inB, inC);
    const auto merged = first.merging(second);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->origin, "A");
    EXPECT_EQ(merged->destination, "C");
    EXPECT_EQ(merged->words(), (ArrangeWords{ArrangeWords::Kind::moved, "C"}));
    // One undo goes from C straight back to A and leaves no list or home for B, the stop in
    // between.
    EXPECT_EQ(merged->restoring(inC), inA);

    const auto back = *ArrangeReceipt::capture(cardX, "B", "A", moveFields("B", "A"), inB, inA);
    EXPECT_EQ(first.merging(back), std::nullopt) << "moving back cancels out";

    const auto otherCard = *ArrangeReceipt::capture(ArrangeSubject::card("y", "s3"), "A", "B", moveFields("A", "B"), inA, inB);
    // Receipts about different subjects are not combined, and the later one is returned whole. The
    // group receipt below gives way to a card move in the same way.
    EXPECT_EQ(first.merging(otherCard), otherCard);
    OrganizationEnvelope reordered;
    reordered.groups = {"b", "a"};
    const auto group = *ArrangeReceipt::capture(ArrangeSubject::group("a"), std::nullopt, std::nullopt,
                                                {ArrangeField::groups()}, OrganizationEnvelope{}, reordered);
    EXPECT_EQ(group.merging(first), first);
    EXPECT_EQ(group.words().kind, ArrangeWords::Kind::groupMoved);
}

TEST(ArrangeReceipt, wordsCardMovesByTheirDestination) {
    struct Case {
        std::optional<std::string> origin;
        std::optional<std::string> destination;
        ArrangeWords words;
    };
    // Only a destination that differs from the origin is named. A move within A, or one without a
    // destination, gets the general wording, while a missing origin still counts as different from
    // B.
    const std::vector<Case> cases{
        {"A", "A", {ArrangeWords::Kind::cardMoved, {}}},
        {"A", std::nullopt, {ArrangeWords::Kind::cardMoved, {}}},
        {std::nullopt, "B", {ArrangeWords::Kind::moved, "B"}},
    };
    for (const Case& c : cases) {
        // The value maps can stay empty because the words come from the subject, origin and
        // destination.
        const ArrangeReceipt receipt{cardX, c.origin, c.destination, {}, {}};
        EXPECT_EQ(receipt.words(), c.words);
    }
}
