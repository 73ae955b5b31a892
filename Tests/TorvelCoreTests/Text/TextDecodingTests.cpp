/*
 * Checks UTF-16 decoding from one table written in big-endian order. Each case is decoded as it
 * stands, then byte-swapped and decoded as little-endian, and both must give the same text or the
 * same refusal.
 */
#include "TorvelCore/Text/TextDecoding.h"

#include "TorvelCore/Support/Bytes.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

Bytes swapped(const Bytes& bytes) {
    Bytes out = bytes;
    // The bound leaves an odd last byte in place, so 00 61 00 becomes 61 00 00 and stays odd.
    for (std::size_t k = 0; k + 1 < out.size(); k += 2) std::swap(out[k], out[k + 1]);
    return out;
}

} // namespace

TEST(TextDecoding, readsUTF16InBothByteOrdersAndRefusesUnpairedSurrogates) {
    struct Case {
        const char* name;
        Bytes bigEndian;
        std::optional<std::string> text;
    };
    // The surrogate pair works out as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const Case cases[] = {
        {"empty", {}, ""},
        {"ascii", {0x00, 'h', 0x00, 'i'}, "hi"},
        {"two-byte scalar", {0x00, 0xE9}, "\u00E9"},
        {"three-byte scalar", {0x20, 0x26}, "\u2026"},
        {"pair", {0xD8, 0x3D, 0xDE, 0x00}, "\U0001F600"},
        {"NUL kept", {0x00, 0x00, 0x00, 'a'}, std::string("\0a", 2)},
        {"odd byte count", {0x00, 'a', 0x00}, std::nullopt},
        {"lone high surrogate at the end", {0x00, 'a', 0xD8, 0x3D}, std::nullopt},
        {"high surrogate before a letter", {0xD8, 0x3D, 0x00, 'a'}, std::nullopt},
        {"lone low surrogate", {0xDE, 0x00, 0x00, 'a'}, std::nullopt},
        {"two high surrogates", {0xD8, 0x3D, 0xD8, 0x3D}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextDecoding::utf16BigEndian(c.bigEndian), c.text) << c.name;
        EXPECT_EQ(TextDecoding::utf16LittleEndian(swapped(c.bigEndian)), c.text) << c.name;
    }
}
