#pragma once

#include "TorvelCore/Support/JSON.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvel {

// The keys of one object summed up in a word, so that a lookup of a key the object lacks is
// answered without searching it: for an object read many times, most of them for keys it does
// not hold (a hook payload is asked for every key any agent might send). Made for an object that
// is not edited afterwards; one edited to another size is searched in full.
class JSONMemberIndex {
public:
    JSONMemberIndex() = default;
    explicit JSONMemberIndex(const JSON& object);

    // `JSONReading::member(object, key)` for the object the index was made of.
    const JSON* member(const JSON& object, std::string_view key) const {
        const std::uint64_t bits = bitsOf(key);
        if ((keys & bits) != bits && object.is_object() && object.size() == count) return nullptr;
        return JSONReading::member(object, key);
    }

private:
    // Two bits of the key's FNV-1a hash: with a dozen keys held, about one absent key in twenty
    // goes on to the search. Inline, so that a literal key's bits are worked out when compiled.
    static constexpr std::uint64_t bitsOf(std::string_view key) {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (const char c : key) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ull;
        }
        return (std::uint64_t{1} << (hash >> 58)) | (std::uint64_t{1} << ((hash >> 52) & 63));
    }

    std::uint64_t keys = 0;
    std::size_t count = 0;
};

} // namespace torvel
