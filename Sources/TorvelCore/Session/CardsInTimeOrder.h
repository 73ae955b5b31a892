#pragma once

#include "TorvelCore/Support/Time.h"

#include <set>
#include <string>
#include <utility>

namespace torvel {

// A `KeptCardFacts` fold of one moment per card: the cards in the order of their moments, ties
// in id order, so the earliest and the latest are at hand without a walk.
struct CardsInTimeOrder {
    std::set<std::pair<TimePoint, std::string>> cards;

    void add(const std::string& id, TimePoint moment) { cards.emplace(moment, id); }
    void remove(const std::string& id, TimePoint moment) { cards.erase({moment, id}); }
};

} // namespace torvel
