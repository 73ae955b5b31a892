#pragma once

#include "TorvelCore/Session/CardRevisions.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The place of a reader that keeps something per card in the card revisions: which cards moved
// since its last look, when that is known. The cards in flight are named at every look, since
// they may have changed without their numbers moving.
class MovedCardsCursor {
public:
    // Whether the reader is handed the cards that came among those that moved, or must look at
    // every card when the set of cards changed.
    enum class NewCards { lookAtEveryCard, named };

    MovedCardsCursor() = default;
    explicit MovedCardsCursor(NewCards newCards) : newCards(newCards) {}

    // The cards that moved since the last look, each once; none when the reader must look at
    // every card (the first look, after a change to every card, past the remembered moves, while
    // every card is in flight, after a card came unless it is named).
    std::optional<std::set<std::string>> look(const CardRevisions& revisions) {
        std::optional<std::set<std::string>> moved;
        if (seen && !revisions.everyCardInFlight()) {
            std::set<std::string> ids = revisions.cardsInFlight();
            // A card is mostly written several times in a row: its repeats are not looked up again.
            const std::string* last = nullptr;
            const bool known = revisions.eachMovedSince(
                *seen,
                [&](const std::string& id) {
                    if (last && *last == id) return;
                    ids.insert(id);
                    last = &id;
                },
                newCards == NewCards::named);
            if (known) moved = std::move(ids);
        }
        seen = revisions.everyCardInFlight() ? std::nullopt : std::optional(revisions.latest());
        return moved;
    }
    void forget() { seen.reset(); }

private:
    NewCards newCards = NewCards::lookAtEveryCard;
    std::optional<std::uint64_t> seen;
};

} // namespace torvel
