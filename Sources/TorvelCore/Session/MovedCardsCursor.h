#pragma once

#include "TorvelCore/Session/CardRevisions.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// The place of a reader that keeps something per card in the card revisions: which cards moved
// since its last look, when that is known. A look while a write to the cards is in flight leaves
// no place, since such a write moved its card's number before it wrote.
class MovedCardsCursor {
public:
    // The cards that moved since the last look, each once; none when the reader must look at
    // every card (the first look, after a change to every card, past the remembered moves).
    std::optional<std::set<std::string>> look(const CardRevisions& revisions, bool writesSettled) {
        std::optional<std::set<std::string>> moved;
        if (seen) {
            std::set<std::string> ids;
            if (revisions.eachMovedSince(*seen, [&](const std::string& id) { ids.insert(id); })) moved = std::move(ids);
        }
        seen = writesSettled ? std::optional(revisions.latest()) : std::nullopt;
        return moved;
    }
    void forget() { seen.reset(); }

private:
    std::optional<std::uint64_t> seen;
};

} // namespace torvel
