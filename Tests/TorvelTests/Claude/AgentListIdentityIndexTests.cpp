/*
 * Checks the kept index of which cards carry which Claude session id against the same index worked
 * out from the whole card map. Cards are changed through the Cards helper, and its map and
 * revisions go into every ask, which is how the index learns what to read again. Order matters: a
 * change is followed by an ask while it is still open, then settle() closes it and the ask is
 * repeated.
 */
#include "Support/CardsWithRevisions.h"
#include "Torvel/Claude/AgentListIdentityIndex.h"
#include "TorvelCore/Support/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

// The cards, with a listing of their own.
struct Cards : testing::CardsWithRevisions {
    // Goes through write() so that the card's revision moves along with its identity. Cases that
    // touch the map directly have to call bumpAll() first instead.
    void listed(const std::string& key, std::optional<std::string> sessionID) {
        ClaudeAgentList::Identity identity;
        identity.profile = "/home/me/.claude";
        identity.sessionID = std::move(sessionID);
        write(key).claudeAgentListIdentity = identity;
    }
};

// After every kind of change, the kept index answers for every session id as the index worked
// out afresh does, an id no card carries included.
TEST(AgentListIdentityIndex, answersAsTheIndexWorkedAfreshAfterEveryKindOfChange) {
    Cards cards;
    for (const std::string key : {"hook-a", "hook-b", "list-1", "list-2"}) cards.arrive(key);
    cards.revisions.settle();
    AgentListIdentityIndex index;
    // "hook-a" is a card key and "nobody" belongs to no one. No identity here names either as its
    // session, so both must answer with an empty set.
    const std::vector<std::string> asked = {"s-1", "s-2", "s-3", "hook-a", "nobody"};

    // The changes run in order on the same cards and index, so each starts from what the one
    // before left. After the first three, s-1 is carried by both hook-a and list-1.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"nothing moved", [] {}},
        {"a card is listed", [&] { cards.listed("list-1", "s-1"); }},
        {"a second card carries the same session", [&] { cards.listed("hook-a", "s-1"); }},
        {"a card's identity names another session", [&] { cards.listed("list-1", "s-2"); }},
        {"an identity without a session id", [&] { cards.listed("list-2", std::nullopt); }},
        {"it gains one", [&] { cards.listed("list-2", "s-3"); }},
        {"a card loses its identity", [&] { cards.write("hook-a").claudeAgentListIdentity.reset(); }},
        {"a listed card comes on its own",
         [&] {
             cards.arrive("list-3");
             cards.listed("list-3", "s-3");
         }},
        {"a card goes", [&] {
             // erase() does not pass through write(), so bumpAll() is what tells the index to look
             // again.
             cards.revisions.bumpAll();
             cards.map.erase("list-2");
         }},
        {"every card is written", [&] {
             cards.revisions.bumpAll();
             cards.map.at("hook-b").claudeAgentListIdentity = cards.map.at("list-1").claudeAgentListIdentity;
         }},
        {"one card moves more often than the revisions remember", [&] {
             // round ends at 99, an odd number, so hook-a finishes on s-1 after switching a
             // hundred times.
             for (int round = 0; round < 100; ++round) cards.listed("hook-a", round % 2 ? "s-1" : "s-2");
         }},
    };
    for (const auto& [change, apply] : changes) {
        apply();
        // The first pass asks while the change is still unsettled, the second after settle(), so a
        // wrong answer kept from the first pass would show in the second.
        for (int pass = 0; pass < 2; ++pass) {
            const AgentListIdentityIndex::BySessionID fresh = AgentListIdentityIndex::worked(cards.map);
            for (const std::string& sessionID : asked) {
                const auto expected = fresh.find(sessionID);
                EXPECT_EQ(index.carriers(sessionID, cards.map, cards.revisions),
                          expected == fresh.end() ? std::set<std::string>() : expected->second)
                    << "session " << sessionID << (pass == 0 ? " after " : " once settled after ") << change;
            }
            cards.revisions.settle();
        }
    }
    // list-1 moved to s-2 in the fourth change and hook-b later copied its identity, while hook-a
    // ended on s-1.
    EXPECT_EQ(index.carriers("s-2", cards.map, cards.revisions), (std::set<std::string>{"hook-b", "list-1"}));
}

// A card handed out for writing may change after its number moved: it is read again at every ask
// until the writer is through.
TEST(AgentListIdentityIndex, readsACardInFlightAgainAtEveryAsk) {
    Cards cards;
    cards.arrive("card");
    cards.revisions.settle();
    AgentListIdentityIndex index;
    EXPECT_TRUE(index.carriers("s-1", cards.map, cards.revisions).empty());

    // The reference is held across several asks on purpose: the identity is set and reset through
    // it without another write(), so no further revision move announces those changes.
    SessionSnapshot& writing = cards.write("card");
    EXPECT_TRUE(index.carriers("s-1", cards.map, cards.revisions).empty());
    writing.claudeAgentListIdentity = ClaudeAgentList::Identity{"/p", "s-1", std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(index.carriers("s-1", cards.map, cards.revisions), std::set<std::string>{"card"});
    writing.claudeAgentListIdentity.reset();
    cards.revisions.settle();
    EXPECT_TRUE(index.carriers("s-1", cards.map, cards.revisions).empty());
}

} // namespace
} // namespace torvel
