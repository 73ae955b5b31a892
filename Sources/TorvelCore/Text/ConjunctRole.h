#pragma once

#include <cstdint>

namespace torvel {

// A scalar's part in an Indic conjunct (Devanagari, Bengali, Gujarati, Oriya, Telugu,
// Malayalam): a virama between two consonants keeps them in one grapheme cluster.
enum class ConjunctRole : std::uint8_t {
    none,
    linkingConsonant,
    virama,
};

} // namespace torvel
