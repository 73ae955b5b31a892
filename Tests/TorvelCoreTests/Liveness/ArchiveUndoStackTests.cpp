/*
 * Drives a short stack of undoable actions: archiving one card, archiving a batch, and moving a
 * card or a group. The fixture holds the sessions and a set of arrangements that no longer apply,
 * and world() joins the two into what the stack asks when it judges a receipt. New entries go on
 * the back, which is the candidate for undo, and cover those before them. Several checks call
 * static functions that take a list and return a new one, so a caller has to store the result with
 * push or write.
 */
#include "TorvelCore/Liveness/ArchiveUndoStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace torvel {
namespace {

// The fixture's clock and the default archive time are this same instant, so an offer made with it
// matches unless a test shifts the card's time.
const TimePoint at = timePointFromSecondsSince1970(1'738'000'000);

// A card `key` resting in `group`, with its home there.
OrganizationEnvelope cardIn(const std::string& key, const std::string& group) {
    OrganizationEnvelope document;
    document.cardOrder[group] = {key};
    document.homes[key] = group;
    return document;
}

ArrangeReceipt move(const std::string& key, const std::string& from, const std::string& to) {
    // A move changes the card's home and the order of both groups, so the receipt has to cover all
    // three fields to be undone in full.
    const std::vector<ArrangeField> fields{ArrangeField::home(key), ArrangeField::cardOrder(from),
                                           ArrangeField::cardOrder(to)};
    // The session id is made from the key, and the fixture has no session of that name, so a test
    // that needs a real card behind the move overwrites subject.sessionId.
    return *ArrangeReceipt::capture(ArrangeSubject::card(key, "s-" + key), from, to, fields, cardIn(key, from),
                                    cardIn(key, to));
}

ArrangeReceipt groupMove(const std::string& label) {
    OrganizationEnvelope before;
    // The two groups swap places, which gives the receipt a change in the groups field to undo.
    before.groups = {label, "other"};
    OrganizationEnvelope after;
    after.groups = {"other", label};
    return *ArrangeReceipt::capture(ArrangeSubject::group(label), std::nullopt, std::nullopt, {ArrangeField::groups()},
                                    before, after);
}

class ArchiveUndoStackTest : public ::testing::Test {
protected:
    // Inserting under a known id replaces the session, so the card starts again from its defaults.
    // The reference returned lets a test change one more fact.
    SessionSnapshot& archived(const std::string& id, TimePoint when = at) {
        SessionSnapshot& session =
            sessions.insert_or_assign(id, SessionSnapshot(std::nullopt, TorvelClock([] { return at; }))).first->second;
        session.archived = true;
        session.archivedAt = when;
        return session;
    }
    SessionSnapshot& live(const std::string& id) {
        SessionSnapshot& session = archived(id);
        // Both the flag and the time have to be taken back, since archived() has just set them.
        session.archived = false;
        session.archivedAt.reset();
        return session;
    }
    ArchiveUndoStack::World world() {
        // A card is known by its key and a group by its label, so joining the two strings lets one
        // set name either kind. The set is read at each question, so a test may fill stale later.
        return {sessions, [this](const ArrangeReceipt& receipt) { return !stale.contains(receipt.subject.key + receipt.subject.label); }};
    }
    static ArchiveUndoStack::Entries entries(std::initializer_list<std::pair<ArchiveUndoReceipt, bool>> list) {
        ArchiveUndoStack::Entries made;
        // Offers, batches and arrangements convert to a receipt, which lets one list mix them. The
        // last pair is the newest entry.
        for (const auto& [receipt, covered] : list) made.push_back({receipt, covered});
        return made;
    }

    ArchiveUndoStack::Sessions sessions;
    // Arrangements (by card key or group label) that no longer apply to the panel.
    std::set<std::string> stale;
    ArchiveUndoStack stack;
};

TEST_F(ArchiveUndoStackTest, takesAnOfferOnlyWhileTheArchiveItNamesStands) {
    archived("kept");
    archived("asking").status = AgentActivity::needsInput;
    archived("restored").archived = false;
    // Archived again 60 seconds later, so an offer that names the first archive no longer matches
    // archivedAt.
    archived("rearchived", addingSeconds(at, 60));
    struct Case {
        const char* name;
        ArchiveUndoOffer offer;
        bool taken;
    };
    const Case cases[] = {
        {"standing archive", {"kept", at}, true},
        {"no such card", {"gone", at}, false},
        {"the card asks again", {"asking", at}, false},
        {"the card was restored", {"restored", at}, false},
        {"archived again since", {"rearchived", at}, false},
    };
    for (const Case& c : cases) {
        // A fresh stack per case keeps the count at 0 or 1 and rules out a refusal as a repeat.
        ArchiveUndoStack fresh;
        EXPECT_EQ(fresh.offer(c.offer, sessions), c.taken) << c.name;
        EXPECT_EQ(fresh.entries().size(), c.taken ? 1u : 0u) << c.name;
    }
}

TEST_F(ArchiveUndoStackTest, keepsTheNewestFiveCoversOlderEntriesAndRefusesARepeatOfTheNewest) {
    for (int i = 0; i < 7; ++i) archived("card-" + std::to_string(i));
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(stack.offer(ArchiveUndoOffer{"card-" + std::to_string(i), at}, sessions));
    EXPECT_FALSE(stack.offer(ArchiveUndoOffer{"card-6", at}, sessions)) << "already the newest candidate";
    ASSERT_EQ(stack.entries().size(), ArchiveUndoStack::capacity);
    // Seven offers with room for five push out card-0 and card-1, so the oldest one left is
    // card-2.
    EXPECT_EQ(stack.entries().front().receipt, ArchiveUndoReceipt(ArchiveUndoOffer{"card-2", at}));
    EXPECT_EQ(stack.candidate(), ArchiveUndoReceipt(ArchiveUndoOffer{"card-6", at}));
    // Writing the bound as i + 1 leaves the newest entry out and cannot wrap on an empty list, as
    // size() - 1 would.
    for (std::size_t i = 0; i + 1 < stack.entries().size(); ++i) EXPECT_TRUE(stack.entries()[i].covered) << i;
    EXPECT_FALSE(stack.entries().back().covered);

    // Pushing onto a given list keeps that list's order below the new entry.
    stack.push(groupMove("g"), entries({{ArchiveUndoOffer{"card-0", at}, false}}));
    // The list passed in replaces the five entries held so far, and its entry becomes covered
    // although it was given as uncovered.
    EXPECT_EQ(stack.entries(), entries({{ArchiveUndoOffer{"card-0", at}, true}, {groupMove("g"), false}}));
}

TEST_F(ArchiveUndoStackTest, aBatchNeedsOneStandingCardAndOwesItsAnnouncementUnlessToldNow) {
    archived("a");
    // Neither x nor y has a session, so no member stands and the batch is refused.
    const ArchiveUndoBatch gone{ArchiveUndoBatch::Gesture{}, {{"x", at}, {"y", at}}};
    EXPECT_FALSE(stack.offer(gone, true, sessions));

    // Card a alone is enough to carry the batch; x stays a member though it has no session.
    const ArchiveUndoBatch tidy{ArchiveUndoBatch::FirstTidy{24}, {{"a", at}, {"x", at}}};
    // The false says that nobody has been told of the batch yet, so the stack remembers it as
    // owed.
    EXPECT_TRUE(stack.offer(tidy, false, sessions));
    EXPECT_EQ(stack.owedAnnouncement(), ArchiveUndoReceipt(tidy));
    EXPECT_FALSE(stack.offer(tidy, false, sessions)) << "the same batch is already offered";

    const ArchiveUndoBatch gesture{ArchiveUndoBatch::Gesture{}, {{"a", at}}};
    EXPECT_TRUE(stack.offer(gesture, true, sessions));
    // The tidy batch is covered now but still on the stack, so its debt stands. The new batch
    // neither adds one nor clears it.
    EXPECT_EQ(stack.owedAnnouncement(), ArchiveUndoReceipt(tidy)) << "an announced batch owes nothing";

    // Clearing has to drop the debt along with the entries, or an announcement would remain for a
    // batch that cannot be undone.
    stack.clear();
    EXPECT_TRUE(stack.entries().empty());
    EXPECT_FALSE(stack.owedAnnouncement());
}

TEST_F(ArchiveUndoStackTest, aBatchCountsOnlyItsLiveCardsInIdOrder) {
    archived("c");
    archived("a");
    archived("b").status = AgentActivity::needsInput;
    archived("d", addingSeconds(at, 5));
    // Of the five members, d was archived again 5 seconds later, b asks and e has no session,
    // which leaves c and a. The result is sorted by id and does not follow the batch.
    const ArchiveUndoBatch batch{ArchiveUndoBatch::Gesture{}, {{"d", at}, {"c", at}, {"b", at}, {"a", at}, {"e", at}}};
    EXPECT_EQ(batch.liveIds(sessions), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(batch.hasLiveMember(sessions));
    sessions.at("b").status = AgentActivity::idle;
    EXPECT_EQ(batch.liveIds(sessions), (std::vector<std::string>{"a", "b", "c"})) << "live again once it stops asking";
    // Card d is still archived, but at another time than the batch recorded, so it does not keep
    // the batch alive.
    for (const char* id : {"a", "b", "c"}) sessions.at(id).archived = false;
    EXPECT_FALSE(batch.hasLiveMember(sessions));
    EXPECT_FALSE(ArchiveUndoStack::holds(batch, world()));
}

TEST_F(ArchiveUndoStackTest, theOwedAnnouncementIsSpentOnceOnTheListWhileItIsNewestAndForgottenOffTheStack) {
    archived("a");
    archived("b");
    const ArchiveUndoBatch tidy{ArchiveUndoBatch::FirstTidy{72}, {{"a", at}}};
    stack.offer(tidy, false, sessions);
    // A refusal spends nothing: the very next call, made on the list, still gets the receipt.
    EXPECT_FALSE(stack.spendOwed(false)) << "not on the list";
    EXPECT_EQ(stack.spendOwed(true), ArchiveUndoReceipt(tidy));
    EXPECT_FALSE(stack.spendOwed(true)) << "spoken once";

    ArchiveUndoStack covered;
    covered.offer(tidy, false, sessions);
    covered.offer(ArchiveUndoOffer{"b", at}, sessions);
    EXPECT_FALSE(covered.spendOwed(true)) << "another receipt is newest";
    EXPECT_TRUE(covered.owedAnnouncement()) << "still owed while its receipt is on the stack";
    // Being covered only delayed the announcement; writing a list without the tidy batch is what
    // ends the debt.
    EXPECT_TRUE(covered.write(entries({{ArchiveUndoOffer{"b", at}, false}})));
    EXPECT_FALSE(covered.owedAnnouncement()) << "its receipt left the stack";
    EXPECT_FALSE(covered.write(covered.entries())) << "an equal list is no change";
}

TEST_F(ArchiveUndoStackTest, settlingDropsTopEntriesThatStoppedHoldingAndArrangementsOfArchivedCards) {
    archived("kept");
    archived("gone");
    live("mover");
    const ArchiveUndoReceipt kept = ArchiveUndoOffer{"kept", at};
    // No session is called restored, so this receipt does not hold and serves as the stale archive
    // in the cases.
    const ArchiveUndoReceipt restored = ArchiveUndoOffer{"restored", at};
    ArrangeReceipt moverMove = move("k", "A", "B");
    // The session behind a move decides its fate: mover is out, gone is archived and nobody does
    // not exist.
    moverMove.subject.sessionId = "mover";
    ArrangeReceipt archivedMove = move("k2", "A", "B");
    archivedMove.subject.sessionId = "gone";
    ArrangeReceipt missingMove = move("k3", "A", "B");
    missingMove.subject.sessionId = "nobody";
    stale = {"stale"};
    ArrangeReceipt staleMove = move("stale", "A", "B");
    struct Case {
        const char* name;
        ArchiveUndoStack::Entries list;
        std::size_t kept;
    };
    const Case cases[] = {
        {"a holding top stays", entries({{restored, true}, {kept, false}}), 2},
        {"a stale top goes, the holding one under it stays", entries({{kept, true}, {restored, false}}), 1},
        {"an entry under a holding one waits", entries({{restored, true}, {kept, true}, {restored, false}}), 2},
        {"a card arrangement holds while its card is out", entries({{moverMove, false}}), 1},
        {"a card arrangement of a missing card holds", entries({{missingMove, false}}), 1},
        {"an archived card cannot be moved back", entries({{kept, true}, {archivedMove, false}}), 1},
        {"an arrangement that no longer applies goes", entries({{staleMove, false}}), 0},
        {"a group arrangement stays", entries({{groupMove("g"), false}}), 1},
        {"nothing holds", entries({{restored, true}, {restored, false}}), 0},
    };
    for (const Case& c : cases) {
        // Settling works from the back and stops at the first entry that holds. In the third case
        // the newest goes, kept holds, and the stale entry under it stays, so 2 of 3 remain.
        const ArchiveUndoStack::Entries settled = ArchiveUndoStack::settled(c.list, world());
        // The size has to be right before the comparison below, since std::equal with three
        // iterators would read past the end of c.list if settled were longer.
        ASSERT_EQ(settled.size(), c.kept) << c.name;
        EXPECT_TRUE(std::equal(settled.begin(), settled.end(), c.list.begin())) << c.name << ": the rest is untouched";
    }
}

TEST_F(ArchiveUndoStackTest, closingTheListOrEndingAnArrangingSessionKeepsWhatStillMakesSense) {
    archived("card");
    archived("archived-mover");
    live("mover");
    const ArchiveUndoReceipt card = ArchiveUndoOffer{"card", at};
    const ArchiveUndoReceipt batch = ArchiveUndoBatch{ArchiveUndoBatch::Gesture{}, {{"card", at}}};
    ArrangeReceipt moverMove = move("k", "A", "B");
    moverMove.subject.sessionId = "mover";
    ArrangeReceipt archivedMove = move("k2", "A", "B");
    archivedMove.subject.sessionId = "archived-mover";
    // Both calls below start from this same list, in which the first tidy is the sole uncovered
    // entry.
    const ArchiveUndoStack::Entries list =
        entries({{batch, true}, {card, true}, {archivedMove, true}, {moverMove, true}, {groupMove("g"), true},
                 {ArchiveUndoBatch{ArchiveUndoBatch::FirstTidy{24}, {{"card", at}}}, false}});

    // Closing the list drops the single card's archive and the move of the archived card. The
    // batches, the live card's move and the group move stay, covered or not.
    EXPECT_EQ(ArchiveUndoStack::listClosed(list, sessions),
              entries({{batch, true}, {moverMove, true}, {groupMove("g"), true},
                       {ArchiveUndoBatch{ArchiveUndoBatch::FirstTidy{24}, {{"card", at}}}, false}}));
    // Here the covered gesture batch goes too, so one entry of six remains.
    EXPECT_EQ(ArchiveUndoStack::arrangeSessionEnded(list),
              entries({{ArchiveUndoBatch{ArchiveUndoBatch::FirstTidy{24}, {{"card", at}}}, false}}))
        << "arrangements and covered entries go";
}

TEST_F(ArchiveUndoStackTest, wordsNameEveryKindOnTheListAndOnlyACardsArchiveOnASingleCard) {
    archived("a");
    archived("b");
    stack.offer(ArchiveUndoOffer{"a", at}, sessions);
    // A lone archive reads the same on the list and on a single card, hence equal words for true
    // and false.
    EXPECT_EQ(stack.words(true, world()), ArchiveUndoWords{});
    EXPECT_EQ(stack.words(false, world()), ArchiveUndoWords{});

    // Card c has no session, so the words count 2 of the 3 members.
    stack.offer(ArchiveUndoBatch{ArchiveUndoBatch::FirstTidy{48}, {{"a", at}, {"b", at}, {"c", at}}}, true, sessions);
    EXPECT_EQ(stack.words(true, world()),
              (ArchiveUndoWords{ArchiveUndoWords::Batch{2, ArchiveUndoBatch::FirstTidy{48}}}))
        << "counts the cards still live";
    EXPECT_FALSE(stack.words(false, world()));

    stack.push(groupMove("g"));
    EXPECT_EQ(stack.words(true, world()),
              (ArchiveUndoWords{ArchiveUndoWords::Arranged{{ArrangeWords::Kind::groupMoved, {}}, ""}}));
    EXPECT_FALSE(stack.words(false, world()));
    stale = {"g"};
    // The batch under the group move would still hold, yet the answer is empty: receipt() judges
    // the newest entry and does not look beneath it.
    EXPECT_FALSE(stack.receipt(world())) << "the candidate no longer holds";
    EXPECT_FALSE(stack.words(true, world()));
}

// Arrangements offered one after another, each from the organisation as the previous left it.
TEST_F(ArchiveUndoStackTest, consecutiveMovesOfOneCardFoldIntoOneEntryAndAMoveBackLeavesNone) {
    const auto holdsBefore = [](const OrganizationEnvelope& before) {
        // The document is captured by value because the returned function outlives the temporary
        // passed in. It asks whether the previous move still fits the organisation as it stood
        // before the new one.
        return [before](const ArrangeReceipt& previous) { return previous.holds(before); };
    };
    ArchiveUndoStack::ArrangeOffer first =
        ArchiveUndoStack::offeringArrangement({}, move("x", "A", "B"), holdsBefore(cardIn("x", "A")));
    // Offering leaves the stack alone, so both results have to be pushed together. Without the
    // base, a folded move would stay on the stack beside the entry that absorbed it.
    stack.push(*first.push, first.base);
    ArchiveUndoStack::ArrangeOffer second =
        ArchiveUndoStack::offeringArrangement(stack.entries(), move("x", "B", "C"), holdsBefore(cardIn("x", "B")));
    ASSERT_TRUE(second.push);
    EXPECT_TRUE(second.base.empty()) << "the first move is folded in";
    // A to B followed by B to C becomes A to C, so the stop at B is gone from the receipt.
    EXPECT_EQ(second.push->origin, "A");
    EXPECT_EQ(second.push->destination, "C");
    EXPECT_EQ(second.push->restoring(cardIn("x", "C")), cardIn("x", "A")) << "one undo brings the card from C to A";

    // The second offer was not pushed, so the stack still holds A to B and the card is in B when
    // this move back begins.
    ArchiveUndoStack::ArrangeOffer back =
        ArchiveUndoStack::offeringArrangement(stack.entries(), move("x", "B", "A"), holdsBefore(cardIn("x", "B")));
    EXPECT_FALSE(back.push) << "a move back to where the card came from leaves nothing to undo";
    EXPECT_TRUE(back.base.empty());
}

TEST_F(ArchiveUndoStackTest, movesOfOtherCardsOrOverACoveredEntryStandApartAndAStaleOneGoes) {
    const auto always = [](const ArrangeReceipt&) { return true; };
    const auto never = [](const ArrangeReceipt&) { return false; };
    archived("a");
    struct Case {
        const char* name;
        ArchiveUndoStack::Entries list;
        std::function<bool(const ArrangeReceipt&)> applies;
        std::size_t base;
    };
    const Case cases[] = {
        {"another card's move", entries({{move("y", "A", "B"), false}}), always, 1},
        {"the same card's covered move", entries({{move("y", "A", "B"), true}, {move("x", "A", "B"), true}}), always, 2},
        {"a group's move", entries({{groupMove("g"), false}}), always, 1},
        {"an archive on top", entries({{move("x", "A", "B"), true}, {ArchiveUndoOffer{"a", at}, false}}), never, 2},
        {"a move that no longer applies", entries({{move("y", "A", "B"), true}, {move("x", "A", "B"), false}}), never, 1},
    };
    for (const Case& c : cases) {
        // Folding needs an uncovered move of the same card on top. A top move that no longer
        // applies is dropped, taking 2 entries down to 1, while an archive on top stays although
        // the predicate says no, since it is asked about arrangements.
        const ArchiveUndoStack::ArrangeOffer offer =
            ArchiveUndoStack::offeringArrangement(c.list, move("x", "B", "C"), c.applies);
        ASSERT_TRUE(offer.push) << c.name;
        EXPECT_EQ(*offer.push, move("x", "B", "C")) << c.name << ": pushed as it came";
        EXPECT_EQ(offer.base.size(), c.base) << c.name;
    }
}

} // namespace
} // namespace torvel
