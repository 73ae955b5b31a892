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
    // Two bits picked by the key's length and three of its bytes, which tell apart the keys agents
    // send: with a dozen keys held, about one absent key in twenty goes on to the search. Cheap,
    // since every read of an absent key pays it.
    static constexpr std::uint64_t bitsOf(std::string_view key) {
        std::uint64_t mix = key.size();
        if (!key.empty()) {
            const auto byte = [](char c) { return static_cast<std::uint64_t>(static_cast<unsigned char>(c)); };
            mix |= byte(key.front()) << 16 | byte(key[key.size() / 2]) << 24 | byte(key.back()) << 32;
        }
        mix *= 0x9E3779B97F4A7C15ull;
        return (std::uint64_t{1} << (mix >> 58)) | (std::uint64_t{1} << ((mix >> 52) & 63));
    }

    std::uint64_t keys = 0;
    std::size_t count = 0;
};

} // namespace torvel
