#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace torvel {

// A fact kept per card and folded over the cards, brought up to date card by card: a look asks
// again only the cards that moved, and every card only when which moved is not known. `Fold`
// takes a card's fact in (`add(id, fact)`) and gives it back (`remove(id, fact)`); a card without
// a fact adds nothing.
template <typename Fact, typename Fold>
class KeptCardFacts {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    // `factOf(id, card)` is the card's fact, none when it adds nothing. `moved` is what a
    // `MovedCardsCursor` look says: with none, every card is asked afresh.
    template <typename FactOf>
    void follow(const Sessions& cards, const std::optional<std::set<std::string>>& moved, const FactOf& factOf) {
        if (!moved) {
            facts.clear();
            fold = Fold();
            for (const auto& [id, card] : cards) {
                if (std::optional<Fact> fact = factOf(id, card)) {
                    fold.add(id, *fact);
                    facts.emplace_hint(facts.end(), id, std::move(*fact));
                }
            }
            return;
        }
        for (const std::string& id : *moved) askAgain(cards, id, factOf);
    }

    // Asks one card again, which may have gone.
    template <typename FactOf>
    void askAgain(const Sessions& cards, const std::string& id, const FactOf& factOf) {
        const auto card = cards.find(id);
        std::optional<Fact> fact;
        if (card != cards.end()) fact = factOf(id, card->second);
        const auto kept = facts.find(id);
        if (kept == facts.end()) {
            if (!fact) return;
            fold.add(id, *fact);
            facts.emplace(id, std::move(*fact));
            return;
        }
        if (fact && *fact == kept->second) return;
        fold.remove(id, kept->second);
        if (!fact) {
            facts.erase(kept);
            return;
        }
        kept->second = std::move(*fact);
        fold.add(id, kept->second);
    }

    const Fold& folded() const { return fold; }

private:
    std::map<std::string, Fact> facts;
    Fold fold;
};

} // namespace torvel
