/*
 * Folds each byte into a 64-bit state by XOR, then a multiplication that wraps.
 */
#include "TorvelCore/Theme/FNV1a.h"

namespace torvel {

std::uint64_t fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // Without the cast a negative `char` would set the upper bits too.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace torvel
