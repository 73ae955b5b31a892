/*
 * Compares the answer HiddenCardsMemo keeps with the one its static worked function derives from
 * all the cards. The memo relies on the card revisions to learn what to look at again, so the
 * tests change cards through helpers that move revisions, ask while a write is still in flight,
 * then settle the revisions and ask once more.
 */
#include "Support/CardsWithRevisions.h"
#include "Torvel/Store/Cards/HiddenCardsMemo.h"
#include "TorvelCore/Support/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

using Cards = testing::CardsWithRevisions;

// After every kind of change the kept answer, brought up to date card by card, is the answer
// worked out afresh.
TEST(HiddenCardsMemo, answersAsTheRuleWorkedAfreshAfterEveryKindOfChange) {
    Cards cards;
    for (const std::string id : {"plain", "sdk", "secret", "asking", "old", "back"}) cards.add(id);
    // Written straight into the map without moving a revision, which does no harm only because the
    // memo has not answered yet.
    cards.map.at("secret").cwd = "/home/me/secret-project";
    cards.map.at("plain").cwd = "/home/me/plain";
    HiddenCardsMemo::Inputs inputs;
    inputs.settings.patterns = "secret";
    HiddenCardsMemo memo;

    // The changes pile up on one set of cards and one memo, so their order matters: sdk turns
    // headless early and is erased later, and the folder rule stays widened for the rows after it.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a card turns headless", [&] { cards.write("sdk").entrypoint = "sdk-cli"; }},
        {"a card is archived", [&] { cards.write("old").archived = true; }},
        {"a hidden card needs the user", [&] { cards.write("secret").status = AgentActivity::needsInput; }},
        {"it no longer does", [&] { cards.write("secret").status = AgentActivity::idle; }},
        {"an archived card needs the user", [&] { cards.write("old").status = AgentActivity::needsInput; }},
        {"a card comes back after the window",
         [&] {
             // The last real interaction lies 200 hours back while the reappearance is now, so the
             // two times pull the card in different directions.
             SessionSnapshot& back = cards.write("back");
             back.lastRealInteractionAt = addingSeconds(cards.now, -200 * 3600);
             back.reappearedAt = cards.now;
         }},
        {"one card moves many times", [&] {
             // Ends with parked false, as the last round, 99, is odd.
             for (int round = 0; round < 100; ++round) cards.write("plain").parked = round % 2 == 0;
         }},
        {"the folder rule changes", [&] { inputs.settings.patterns = "secret, plain"; }},
        {"headless runs are shown", [&] { inputs.settings.hideHeadless = false; }},
        {"a card is an orphaned child task", [&] { inputs.orphanChildTaskIds = {"asking"}; }},
        {"a card comes", [&] { cards.add("new"); }},
        {"a hidden card comes on its own", [&] { cards.arrive("secret-two").cwd = "/home/me/secret-two"; }},
        {"an archived card comes on its own", [&] { cards.arrive("kept").archived = true; }},
        {"a card goes", [&] {
             // The erase goes past the helpers, so every card's revision has to be moved by hand
             // for the memo to notice that one is gone.
             cards.revisions.bumpAll();
             cards.map.erase("sdk");
         }},
        {"two cards move in one turn", [&] {
             cards.write("new").entrypoint = "sdk-ts";
             cards.write("asking").status = AgentActivity::needsInput;
         }},
    };
    for (const auto& [change, apply] : changes) {
        apply();
        EXPECT_EQ(memo.answer(cards.map, cards.revisions, inputs), HiddenCardsMemo::worked(cards.map, inputs))
            << "after " << change;
        // The first ask came with the writes still in flight; this one checks that the memo also
        // holds once they are through.
        cards.revisions.settle();
        EXPECT_EQ(memo.answer(cards.map, cards.revisions, inputs), HiddenCardsMemo::worked(cards.map, inputs))
            << "once " << change << " settled";
    }
    // Two empty answers would be equal as well, so this makes sure the rule really hid something
    // by the end.
    EXPECT_FALSE(HiddenCardsMemo::worked(cards.map, inputs).ruleHidden.empty());
}

// A card handed out for writing may change after its number moved: every ask until the writer is
// through asks it again, and so does the first ask after.
TEST(HiddenCardsMemo, asksACardInFlightAgainAtEveryAsk) {
    Cards cards;
    cards.add("a");
    cards.add("b");
    // Settles the two additions, so that the write to a below is the only one in flight.
    cards.revisions.settle();
    HiddenCardsMemo memo;
    const HiddenCardsMemo::Inputs inputs;
    EXPECT_TRUE(memo.answer(cards.map, cards.revisions, inputs).archived.empty());

    SessionSnapshot& writing = cards.write("a");
    // Asked after the revision moved but before the field changes. A memo that took the card as
    // dealt with at this number would miss the archiving on the next line, which moves no revision
    // of its own.
    EXPECT_TRUE(memo.answer(cards.map, cards.revisions, inputs).archived.empty());
    writing.archived = true;
    EXPECT_EQ(memo.answer(cards.map, cards.revisions, inputs).archived, std::set<std::string>{"a"});
    writing.archived = false;
    // The last answer still had a as archived, and the change back came with no ask in between, so
    // the first ask after settling must look at the card again.
    cards.revisions.settle();
    EXPECT_TRUE(memo.answer(cards.map, cards.revisions, inputs).archived.empty());
}

} // namespace
} // namespace torvel
