/*
 * Checks the Snappy decoder in two ways: against hand-made blocks whose bytes are spelled out, and
 * against blocks written by the Snappy library itself. Both tests go through one helper, which
 * turns the decoder's bytes into text and keeps a refusal apart from an empty result. The
 * hand-made table covers input a compressor would not write, such as bad offsets and cut-off data,
 * while the round trip covers long real output.
 */
#include "TorvelCore/Claudechat/Snappy.h"

#include <gtest/gtest.h>

#include <snappy.h>

#include <random>

using namespace torvel;

namespace {

std::optional<std::string> decompressed(const Bytes& block) {
    const std::optional<Bytes> out = Snappy::decompress(block);
    if (!out) return std::nullopt;
    return std::string(out->begin(), out->end());
}

Bytes compressedBySnappy(const std::string& data) {
    std::string compressed;
    snappy::Compress(data.data(), data.size(), &compressed);
    return bytesOf(compressed);
}

} // namespace

TEST(Snappy, readsWellFormedBlocksWholeAndRefusesDefectsWhole) {
    struct Case {
        const char* name;
        Bytes block;
        std::optional<std::string> output;
    };
    // In "abababab" the preamble announces 8 bytes, 0x04 is a literal of 2, and 0x09 copies 4 + 2
    // = 6 bytes from offset 2. That copy reads bytes it has itself just written, so moving all six
    // at once would pick up bytes not yet there.
    const Case cases[] = {
        {"a literal", {0x03, 0x08, 'a', 'b', 'c'}, "abc"},
        {"a copy longer than its offset repeats", {0x08, 0x04, 'a', 'b', 0x09, 0x02}, "abababab"},
        {"a preamble of 0 ignores what follows", {0x00, 0x08, 'a'}, ""},
        {"a literal with its length in one more byte", {0x0A, 0xF0, 0x09, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'},
         "0123456789"},
        {"a copy with a two-byte offset", {0x05, 0x04, 'x', 'y', 0x0A, 0x02, 0x00}, "xyxyx"},
        {"a copy with a four-byte offset", {0x04, 0x00, 'z', 0x0B, 0x01, 0x00, 0x00, 0x00}, "zzzz"},
        {"a literal past the announced length", {0x03, 0x10, 'a', 'b', 'c', 'd', 'e'}, std::nullopt},
        {"input ending before the announced length", {0x0A, 0x04, 'a', 'b', 0x09, 0x02}, std::nullopt},
        {"the largest announced length with three bytes given", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x08, 'a', 'b', 'c'},
         std::nullopt},
        {"a copy reaching before the output", {0x05, 0x00, 'a', 0x05, 0x02}, std::nullopt},
        {"a copy with offset 0", {0x05, 0x00, 'a', 0x05, 0x00}, std::nullopt},
        {"a literal cut short", {0x04, 0x0C, 'a', 'b'}, std::nullopt},
        {"a literal length byte missing", {0x0A, 0xF0}, std::nullopt},
        {"a copy missing its offset byte", {0x05, 0x00, 'a', 0x05}, std::nullopt},
        {"a five-byte preamble whose last byte goes on", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, std::nullopt},
        {"a preamble cut short", {0x80}, std::nullopt},
        {"no bytes", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(decompressed(c.block), c.output) << c.name;
}

TEST(Snappy, readsWhatSnappysCompressorWrites) {
    // The fixed seed gives the same noise and words on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(300'000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string repetitive;
    while (repetitive.size() < 2'500'000) repetitive += "{\"sender\":\"assistant\",\"text\":\"Fixed the parser.\"},";
    std::string words;
    for (int k = 0; k < 50'000; ++k) words += std::to_string(random() % 977) + (k % 13 ? " " : "\n");
    const std::string inputs[] = {"", "a", std::string(70, 'q'), noise, repetitive, words, noise + repetitive};
    for (const std::string& input : inputs) {
        EXPECT_EQ(decompressed(compressedBySnappy(input)), input) << input.size() << " bytes";
    }
}
