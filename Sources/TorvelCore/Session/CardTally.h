#pragma once

#include <cstdint>
#include <string>

namespace torvel {

// A `KeptCardFacts` fold that only counts the cards with the fact.
struct CardTally {
    std::int64_t count = 0;

    template <typename Fact>
    void add(const std::string&, const Fact&) {
        ++count;
    }
    template <typename Fact>
    void remove(const std::string&, const Fact&) {
        --count;
    }
};

} // namespace torvel
