/*
 * Checks how CardRevisions numbers card changes and lists them again from a given revision. Each
 * test takes a revision as its starting point, moves single cards with bump or every card with
 * bumpAll, and then reads the moves through movedSince, which keeps "nothing moved" (an empty
 * list) apart from "cannot say" (nullopt).
 */
#include "Torvel/Store/Revisions/CardRevisions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using torvel::CardRevisions;

namespace {

// The ids the revisions name as moved since `since`, or nothing when they cannot say.
std::optional<std::vector<std::string>> movedSince(const CardRevisions& revisions, std::uint64_t since) {
    std::vector<std::string> moved;
    // On false, whatever was already collected is dropped, so a partial list never passes for a
    // full one.
    if (!revisions.eachMovedSince(since, [&](const std::string& id) { moved.push_back(id); })) return std::nullopt;
    return moved;
}

} // namespace

TEST(CardRevisionsTests, namesTheCardsThatMovedSinceARevision) {
    CardRevisions revisions;
    revisions.bumpAll();
    const std::uint64_t seen = revisions.latest();
    EXPECT_EQ(movedSince(revisions, seen), std::vector<std::string>{});
    revisions.bump("a");
    revisions.bump("b");
    revisions.bump("a");
    EXPECT_GT(revisions.latest(), seen);
    EXPECT_EQ(movedSince(revisions, seen), (std::vector<std::string>{"a", "b", "a"}));
    // b moved second of the three, so only the later move of a comes after its revision.
    EXPECT_EQ(movedSince(revisions, revisions.of("b")), std::vector<std::string>{"a"});
    EXPECT_EQ(movedSince(revisions, revisions.latest()), std::vector<std::string>{});
}

TEST(CardRevisionsTests, cannotNameTheMovedCardsAcrossAMoveOfEveryCard) {
    CardRevisions revisions;
    revisions.bump("a");
    const std::uint64_t seen = revisions.latest();
    revisions.bumpAll();
    revisions.bump("b");
    EXPECT_EQ(movedSince(revisions, seen), std::nullopt);
    // c was never bumped alone, yet it shares the revision of a, because bumpAll moved both.
    EXPECT_EQ(revisions.of("a"), revisions.of("c"));
    EXPECT_GT(revisions.of("a"), seen);
    // From the move of every card on, the one-card moves are named again.
    EXPECT_EQ(movedSince(revisions, revisions.of("a")), std::vector<std::string>{"b"});
}

TEST(CardRevisionsTests, cannotNameMoreMovesThanItRemembers) {
    CardRevisions revisions;
    revisions.bumpAll();
    const std::uint64_t seen = revisions.latest();
    for (std::size_t move = 0; move < CardRevisions::recentCapacity; ++move) revisions.bump("card-" + std::to_string(move));
    const std::optional<std::vector<std::string>> remembered = movedSince(revisions, seen);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->size(), CardRevisions::recentCapacity);
    revisions.bump("one too many");
    EXPECT_EQ(movedSince(revisions, seen), std::nullopt);
    // Each bump raises the revision by one, so seen + 1 is the move of card-0. Starting there
    // leaves out that one move, and the remaining ones just fit the capacity again.
    const std::optional<std::vector<std::string>> recent = movedSince(revisions, seen + 1);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->back(), "one too many");
    EXPECT_EQ(recent->size(), CardRevisions::recentCapacity);
}
