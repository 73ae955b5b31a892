#pragma once

#include "TorvelCore/Session/CardRevisions.h"
#include "TorvelCore/Session/MovedCardsCursor.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The ids of the cards that pass a rule of the card alone, kept from one look to the next: only
// the cards whose revision moved are asked again, and every card when the revisions cannot say
// which moved (or when there are none). The rule must read nothing but the card.
class PassingCardIds {
public:
    using Sessions = std::map<std::string, SessionSnapshot>;

    // Brings the ids in line with the cards; says whether they changed since the last look.
    template <typename Passes>
    bool follow(const CardRevisions* revisions, const Sessions& cards, Passes&& passes) {
        const std::optional<std::set<std::string>> moved = revisions ? cursor.look(*revisions) : std::nullopt;
        if (!moved) return walk(cards, passes);
        bool changed = false;
        for (const std::string& id : *moved) {
            const auto card = cards.find(id);
            if (card != cards.end() && passes(card->second)) {
                changed |= passing.insert(id).second;
            } else {
                changed |= passing.erase(id) > 0;
            }
        }
        return changed;
    }

    const std::set<std::string>& ids() const { return passing; }

private:
    // Both in id order: one walk, and only the ids that came or went are inserted or erased.
    template <typename Passes>
    bool walk(const Sessions& cards, Passes& passes) {
        bool changed = false;
        auto next = passing.begin();
        for (const auto& [id, card] : cards) {
            while (next != passing.end() && *next < id) {
                next = passing.erase(next);
                changed = true;
            }
            const bool held = next != passing.end() && *next == id;
            if (passes(card)) {
                if (held) {
                    ++next;
                } else {
                    passing.insert(next, id);
                    changed = true;
                }
            } else if (held) {
                next = passing.erase(next);
                changed = true;
            }
        }
        if (next != passing.end()) {
            passing.erase(next, passing.end());
            changed = true;
        }
        return changed;
    }

    MovedCardsCursor cursor{MovedCardsCursor::NewCards::named};
    std::set<std::string> passing;
};

} // namespace torvel
