#pragma once

#include "TorvelCore/Support/JSON.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvel {

// The keys of one object summed up in a word, so that a lookup of a key the object lacks is
// answered without searching it: for an object read many times, most of them for keys it does
// not hold (a hook payload is asked for every key any agent might send). A key it holds is found
// in a small table of the object's own members instead of a walk of its tree. Made for an object
// that is not edited afterwards: one that grew or shrank is searched in full, and so is any other
// object of the same keys (a copy), but the table points at the members it was made of, so an
// object that loses a member and gains another needs an index of its own.
class JSONMemberIndex {
public:
    JSONMemberIndex() = default;
    explicit JSONMemberIndex(const JSON& object);

    // `JSONReading::member(object, key)` for the object the index was made of.
    // The absent key, which most reads ask, is told here; the rest are looked up in `found`.
    const JSON* member(const JSON& object, std::string_view key) const {
        const std::uint64_t mix = mixOf(key);
        const std::uint64_t bits = bitsOf(mix);
        const JSON::object_t* members = object.get_ptr<const JSON::object_t*>();
        if (members && members->size() == count && (keys & bits) != bits) return nullptr;
        return found(object, members, key, mix);
    }

private:
    using Member = JSON::object_t::value_type;

    // Room for the keys of any hook payload; an object of more keys keeps only the summary word.
    static constexpr std::size_t slotCount = 32;
    static constexpr std::size_t slottedKeysAtMost = 24;

    // The key's length and three of its bytes, mixed: they tell apart the keys agents send.
    // Cheap, since every read of an absent key pays it.
    static constexpr std::uint64_t mixOf(std::string_view key) {
        std::uint64_t mix = key.size();
        if (!key.empty()) {
            const auto byte = [](char c) { return static_cast<std::uint64_t>(static_cast<unsigned char>(c)); };
            mix |= byte(key.front()) << 16 | byte(key[key.size() / 2]) << 24 | byte(key.back()) << 32;
        }
        return mix * 0x9E3779B97F4A7C15ull;
    }
    // Two bits of the summary word: with a dozen keys held, about one absent key in twenty goes on
    // to the table.
    static constexpr std::uint64_t bitsOf(std::uint64_t mix) {
        return (std::uint64_t{1} << (mix >> 58)) | (std::uint64_t{1} << ((mix >> 52) & 63));
    }
    static constexpr std::size_t slotOf(std::uint64_t mix) { return static_cast<std::size_t>((mix >> 20) % slotCount); }

    // The member of a key the summary word does not rule out; `members` is the object's, if any.
    const JSON* found(const JSON& object, const JSON::object_t* members, std::string_view key, std::uint64_t mix) const;

    std::uint64_t keys = 0;
    std::size_t count = 0;
    // The members of `indexed`, open-addressed from `slotOf` their key; empty when not kept.
    const JSON::object_t* indexed = nullptr;
    std::array<const Member*, slotCount> slots{};
};

} // namespace torvel
