#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using torvel::CardRevisions;
using torvel::MovedCardsCursor;

namespace {

// The ids the revisions name as moved since `since`, or nothing when they cannot say.
std::optional<std::vector<std::string>> movedSince(const CardRevisions& revisions, std::uint64_t since) {
    std::vector<std::string> moved;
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
    const std::optional<std::vector<std::string>> recent = movedSince(revisions, seen + 1);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->back(), "one too many");
    EXPECT_EQ(recent->size(), CardRevisions::recentCapacity);
}

// A reader's place: the cards that moved since its last look, each once, the cards in flight at
// every look, and no place after its first look, a move of every card or a look while every card
// was in flight.
TEST(CardRevisionsTests, aCursorNamesTheCardsMovedSinceItsLastLookAndThoseInFlight) {
    using Ids = std::optional<std::set<std::string>>;
    CardRevisions revisions;
    MovedCardsCursor cursor;
    EXPECT_EQ(cursor.look(revisions), std::nullopt);
    EXPECT_EQ(cursor.look(revisions), Ids(std::set<std::string>{}));
    revisions.bump("a");
    revisions.bump("b");
    revisions.bump("a");
    EXPECT_EQ(cursor.look(revisions), Ids({"a", "b"}));
    // Still in flight: they may have changed since, under the same numbers.
    EXPECT_EQ(cursor.look(revisions), Ids({"a", "b"}));
    revisions.settle();
    EXPECT_EQ(cursor.look(revisions), Ids({"a", "b"}));
    EXPECT_EQ(cursor.look(revisions), Ids(std::set<std::string>{}));
    revisions.bumpAll();
    EXPECT_EQ(cursor.look(revisions), std::nullopt);
    revisions.bump("c");
    EXPECT_EQ(cursor.look(revisions), std::nullopt);
    revisions.settle();
    EXPECT_EQ(cursor.look(revisions), std::nullopt);
    EXPECT_EQ(cursor.look(revisions), Ids(std::set<std::string>{}));
    cursor.forget();
    EXPECT_EQ(cursor.look(revisions), std::nullopt);
}

// A card that came changes the set of cards: a reader that keeps the whole set looks at every card,
// one that takes new cards is named it, and the cards that only moved beside it.
TEST(CardRevisionsTests, aCardThatCameIsNamedOnlyToTheReadersThatTakeNewCards) {
    using Ids = std::optional<std::set<std::string>>;
    CardRevisions revisions;
    MovedCardsCursor wholeSet;
    MovedCardsCursor takesNew(MovedCardsCursor::NewCards::named);
    (void)wholeSet.look(revisions);
    (void)takesNew.look(revisions);
    revisions.bump("a");
    revisions.came("b");
    EXPECT_FALSE(revisions.everyCardInFlight());
    EXPECT_EQ(wholeSet.look(revisions), std::nullopt);
    EXPECT_EQ(takesNew.look(revisions), Ids({"a", "b"}));
    revisions.settle();
    EXPECT_EQ(revisions.of("b"), revisions.latest());
    // The card that came stays news to the whole-set reader only until its next look.
    EXPECT_EQ(wholeSet.look(revisions), Ids({"a", "b"}));
    EXPECT_EQ(takesNew.look(revisions), Ids({"a", "b"}));
    EXPECT_EQ(wholeSet.look(revisions), Ids(std::set<std::string>{}));
}

// A reader that kept a card's number while the card was in flight sees it move once its writer is
// through, so what it kept under that number is worked out again.
TEST(CardRevisionsTests, settlingMovesTheCardsThatWereInFlight) {
    CardRevisions revisions;
    revisions.bumpAll();
    revisions.settle();
    revisions.bump("a");
    const std::uint64_t keptA = revisions.of("a");
    const std::uint64_t keptB = revisions.of("b");
    EXPECT_EQ(revisions.cardsInFlight(), std::set<std::string>{"a"});
    revisions.settle();
    EXPECT_GT(revisions.of("a"), keptA);
    EXPECT_EQ(revisions.of("b"), keptB);
    EXPECT_TRUE(revisions.cardsInFlight().empty());

    revisions.bumpAll();
    const std::uint64_t everyKept = revisions.of("b");
    EXPECT_TRUE(revisions.everyCardInFlight());
    revisions.settle();
    EXPECT_GT(revisions.of("b"), everyKept);
    EXPECT_FALSE(revisions.everyCardInFlight());
}
