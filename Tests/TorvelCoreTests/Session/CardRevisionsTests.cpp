#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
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

namespace {

// Every move ever made, kept whole: what the revisions say of any past number, worked out from
// scratch.
struct MoveLog {
    struct Move {
        std::uint64_t revision;
        std::optional<std::string> card;   // none: every card
        bool came = false;
    };
    std::vector<Move> moves;
    std::set<std::string> inFlight;
    bool everyInFlight = false;

    std::uint64_t latest() const { return moves.empty() ? 0 : moves.back().revision; }
    void one(const std::string& card, bool came = false) {
        moves.push_back({latest() + 1, card, came});
        if (!everyInFlight) inFlight.insert(card);
    }
    void every() { moves.push_back({latest() + 1, std::nullopt}); }

    // The one-card moves after `since`, or none when a move of every card, too many moves or (for a
    // reader that does not take new cards) a card that came lie after it.
    std::optional<std::vector<std::string>> since(std::uint64_t since, bool withNewCards) const {
        if (since > latest()) return std::nullopt;
        std::vector<std::string> moved;
        for (const Move& move : moves) {
            if (move.revision <= since) continue;
            if (!move.card || (move.came && !withNewCards)) return std::nullopt;
            moved.push_back(*move.card);
        }
        if (moved.size() > CardRevisions::recentCapacity) return std::nullopt;
        return moved;
    }
};

} // namespace

// Driven through writes, new cards, moves of every card and settles, past the remembered moves
// many times over, the revisions name for every past number what a whole log of the moves names.
TEST(CardRevisionsTests, namesWhatAWholeLogOfTheMovesNames) {
    enum class Step { write, came, every, settle };
    const struct {
        const char* name;
        std::vector<std::pair<Step, std::string>> steps;
        int rounds;
    } cases[] = {
        {"one card written over and over", {{Step::write, "a"}, {Step::settle, ""}}, 150},
        {"cards written in turn", {{Step::write, "a"}, {Step::write, "b"}, {Step::write, "c"}, {Step::settle, ""}}, 60},
        {"new cards among the writes",
         {{Step::came, "n"}, {Step::write, "a"}, {Step::write, "n"}, {Step::settle, ""}, {Step::write, "b"}},
         50},
        {"moves of every card between the writes",
         {{Step::write, "a"}, {Step::every, ""}, {Step::write, "b"}, {Step::settle, ""}, {Step::write, "c"},
          {Step::settle, ""}},
         40},
        {"a long run of writes between settles",
         {{Step::write, "a"}, {Step::write, "b"}, {Step::write, "a"}, {Step::write, "d"}, {Step::write, "e"},
          {Step::write, "f"}, {Step::write, "g"}, {Step::write, "h"}, {Step::write, "i"}, {Step::settle, ""}},
         20},
    };
    for (const auto& c : cases) {
        CardRevisions revisions;
        MoveLog log;
        // A reader of each kind, looking after every step, and the place the log says it is at.
        std::pair<MovedCardsCursor, std::optional<std::uint64_t>> readers[] = {
            {MovedCardsCursor(MovedCardsCursor::NewCards::lookAtEveryCard), std::nullopt},
            {MovedCardsCursor(MovedCardsCursor::NewCards::named), std::nullopt},
        };
        revisions.bumpAll();
        log.every();
        revisions.settle();
        log.every();
        for (int round = 0; round < c.rounds; ++round) {
            for (const auto& [step, card] : c.steps) {
                switch (step) {
                case Step::write: revisions.bump(card); log.one(card); break;
                case Step::came: revisions.came(card); log.one(card, true); break;
                case Step::every:
                    revisions.bumpAll();
                    log.every();
                    log.everyInFlight = true;
                    log.inFlight.clear();
                    break;
                case Step::settle:
                    revisions.settle();
                    if (log.everyInFlight) {
                        log.every();
                    } else {
                        for (const std::string& held : std::set<std::string>(log.inFlight)) log.one(held);
                    }
                    log.everyInFlight = false;
                    log.inFlight.clear();
                    break;
                }
                for (std::size_t kind = 0; kind < std::size(readers); ++kind) {
                    auto& [cursor, seen] = readers[kind];
                    std::optional<std::set<std::string>> expected;
                    if (seen && !log.everyInFlight) {
                        if (const auto moved = log.since(*seen, kind == 1)) {
                            expected = log.inFlight;
                            expected->insert(moved->begin(), moved->end());
                        }
                    }
                    seen = log.everyInFlight ? std::nullopt : std::optional(log.latest());
                    ASSERT_EQ(cursor.look(revisions), expected) << c.name << ", round " << round << ", reader " << kind;
                }
                ASSERT_EQ(revisions.latest(), log.latest()) << c.name;
                ASSERT_EQ(revisions.cardsInFlight(), log.inFlight) << c.name;
                for (std::uint64_t since = 0; since <= log.latest() + 1; ++since) {
                    for (const bool withNewCards : {false, true}) {
                        std::vector<std::string> named;
                        const bool known = revisions.eachMovedSince(
                            since, [&](const std::string& id) { named.push_back(id); }, withNewCards);
                        const std::optional<std::vector<std::string>> expected = log.since(since, withNewCards);
                        ASSERT_EQ(known ? std::optional(named) : std::nullopt, expected)
                            << c.name << ", round " << round << ", since " << since;
                    }
                }
            }
        }
    }
}
