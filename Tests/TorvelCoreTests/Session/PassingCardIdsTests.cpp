#include "TorvelCore/Session/PassingCardIds.h"

#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Support/TorvelClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

bool asks(const SessionSnapshot& card) { return card.status == AgentActivity::needsInput; }

// Cards and their revisions moved as the store moves them.
class Cards {
public:
    void come(const std::string& id, AgentActivity status) {
        map.insert_or_assign(id, SessionSnapshot(at, clock));
        map.at(id).status = status;
        revisions.came(id);
    }
    void set(const std::string& id, AgentActivity status) {
        // The revision moves before the status is written, so the number alone does not say that
        // the write is finished; settle, called by the test loop, does.
        revisions.bump(id);
        map.at(id).status = status;
    }
    // A write through the whole map: every card moves.
    void setEvery(AgentActivity status) {
        revisions.bumpAll();
        for (auto& [id, card] : map) card.status = status;
    }
    void remove(const std::string& id) {
        // A removal is announced as a move of every card, not as a move of the one id that goes
        // away.
        revisions.bumpAll();
        map.erase(id);
    }
    std::set<std::string> scratch() const {
        std::set<std::string> ids;
        for (const auto& [id, card] : map) {
            if (asks(card)) ids.insert(id);
        }
        return ids;
    }

    TimePoint at = timePointFromSecondsSince1970(1'738'314'300);
    // The clock reads at through this, so a Cards value must stay where it was built; the clock in
    // a copy would still read the original's time.
    TorvelClock clock{[this] { return at; }};
    PassingCardIds::Sessions map;
    CardRevisions revisions;
};

TEST(PassingCardIdsTests, keptIdsEqualTheIdsWorkedOutFromScratchAfterEveryChange) {
    struct Step {
        const char* name;
        // When false, settle is skipped before the look. Card "c" then starts asking under a
        // number that is still open, and the next step changes it again without a new number. The
        // follower has to notice both: {a, c, d}, then {a, d}.
        std::function<void(Cards&)> change;
        // Whether the writer is through before the look.
        bool settled = true;
    };
    const std::vector<Step> steps = {
        {"cards come", [](Cards& cards) {
             cards.come("a", AgentActivity::idle);
             cards.come("b", AgentActivity::needsInput);
             cards.come("c", AgentActivity::working);
         }},
        {"nothing moves", [](Cards&) {}},
        {"a new card asks", [](Cards& cards) { cards.come("d", AgentActivity::needsInput); }},
        {"a card starts asking", [](Cards& cards) { cards.set("a", AgentActivity::needsInput); }},
        {"a card stops asking", [](Cards& cards) { cards.set("b", AgentActivity::working); }},
        {"a write that changes nothing", [](Cards& cards) { cards.set("c", AgentActivity::working); }},
        {"a card still being written", [](Cards& cards) { cards.set("c", AgentActivity::needsInput); }, false},
        {"the same card changed again under its number",
         [](Cards& cards) { cards.map.at("c").status = AgentActivity::idle; }},
        {"an asking card removed", [](Cards& cards) { cards.remove("d"); }},
        {"every card changes", [](Cards& cards) { cards.setEvery(AgentActivity::needsInput); }},
        {"one card after every card", [](Cards& cards) { cards.set("b", AgentActivity::idle); }},
        {"more moves than are remembered", [](Cards& cards) {
             // The loop runs recentCapacity + 1 times, one move more than the capacity, so the
             // follower cannot rely on the remembered moves reaching back to its last look.
             for (std::size_t move = 0; move <= CardRevisions::recentCapacity; ++move) {
                 cards.set("a", move % 2 == 0 ? AgentActivity::idle : AgentActivity::needsInput);
             }
         }},
        {"the last card removed and one come", [](Cards& cards) {
             cards.remove("a");
             cards.remove("b");
             cards.remove("c");
             cards.come("e", AgentActivity::needsInput);
         }},
    };

    Cards cards;
    PassingCardIds followed;
    PassingCardIds walked;  // no revisions: every look is a walk of every card
    // Starts empty like both followers, so the first step, which leaves only "b" asking, must
    // count as a change.
    std::set<std::string> before;
    for (const Step& step : steps) {
        step.change(cards);
        if (step.settled) cards.revisions.settle();
        const std::set<std::string> scratch = cards.scratch();
        // The ids are brought up to date by follow, so it has to run before ids() is read. Its
        // result is true only if the set differs from the last look: rewriting "c" as working
        // moves a revision yet gives false.
        EXPECT_EQ(followed.follow(&cards.revisions, cards.map, asks), scratch != before) << step.name;
        EXPECT_EQ(followed.ids(), scratch) << step.name;
        EXPECT_EQ(walked.follow(nullptr, cards.map, asks), scratch != before) << step.name;
        EXPECT_EQ(walked.ids(), scratch) << step.name;
        before = scratch;
    }
}

} // namespace
} // namespace torvel
