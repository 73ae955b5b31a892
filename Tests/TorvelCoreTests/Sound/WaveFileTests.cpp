/*
 * Builds wave files byte by byte and checks what WaveFile::read makes of them, then checks that
 * write gives a file that reads back the same. The helpers stack up: appendLE and appendText write
 * raw fields, fmtChunk and dataChunk form chunks, and riff wraps them in the outer header. Sizes
 * can be overridden, so a test can make a file whose header disagrees with its content. Tables of
 * cases hold the expected samples, or no value where reading must fail.
 */
#include "TorvelCore/Sound/WaveFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

// Writes the lowest byte first, so 0x1234 over two bytes becomes 34 12. Bits above the given width
// are dropped by the cast, and the width may be at most 8 because a larger shift is undefined.
void appendLE(Bytes& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

struct Format {
    std::uint16_t code = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    std::uint16_t subFormat = 0; // extensible header over this code when set
};

// Builds the plain 16-byte format chunk or, when subFormat is set, the 40-byte extensible one. The
// stated size excludes the 8 bytes of chunk name and size.
Bytes fmtChunk(const Format& format) {
    Bytes chunk;
    const bool extensible = format.subFormat != 0;
    appendText(chunk, "fmt ");
    appendLE(chunk, extensible ? 40 : 16, 4);
    // 0xFFFE marks the extensible form, so the code field of the Format is not written at all in
    // that case and the reader has to find the codec in the sub-format.
    appendLE(chunk, extensible ? 0xFFFE : format.code, 2);
    appendLE(chunk, static_cast<std::uint64_t>(format.channels), 2);
    appendLE(chunk, static_cast<std::uint64_t>(format.rate), 4);
    // Bytes per second: 8000 frames of one 16-bit channel give 16000. The next field is the size
    // of one frame, here 2.
    appendLE(chunk, static_cast<std::uint64_t>(format.rate * format.channels * format.bits / 8), 4);
    appendLE(chunk, static_cast<std::uint64_t>(format.channels * format.bits / 8), 2);
    appendLE(chunk, static_cast<std::uint64_t>(format.bits), 2);
    if (extensible) {
        // The 22 extra bytes are 2 for the valid bits, 4 for the channel mask and 16 for the
        // sub-format GUID. With the 2-byte count itself they bring 16 up to 40.
        appendLE(chunk, 22, 2);
        appendLE(chunk, static_cast<std::uint64_t>(format.bits), 2);
        appendLE(chunk, 0, 4);
        appendLE(chunk, format.subFormat, 2);
        // The codec number fills the first two bytes of the GUID, and these fixed fourteen
        // complete it.
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        chunk.insert(chunk.end(), guidTail, guidTail + 14);
    }
    return chunk;
}

Bytes riff(const std::vector<Bytes>& chunks, std::optional<std::uint32_t> statedSize = std::nullopt) {
    Bytes body;
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out;
    appendText(out, "RIFF");
    // The RIFF size counts the four letters of WAVE as well as the chunks, hence the + 4. A stated
    // size replaces it without changing the bytes that follow.
    appendLE(out, statedSize.value_or(static_cast<std::uint32_t>(body.size() + 4)), 4);
    appendText(out, "WAVE");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Adds no pad byte after an odd payload, so such a chunk belongs at the end of the file. A stated
// size larger than the payload imitates a file that was cut off.
Bytes dataChunk(const Bytes& payload, std::optional<std::uint32_t> statedSize = std::nullopt) {
    Bytes chunk;
    appendText(chunk, "data");
    appendLE(chunk, statedSize.value_or(static_cast<std::uint32_t>(payload.size())), 4);
    chunk.insert(chunk.end(), payload.begin(), payload.end());
    return chunk;
}

TEST(WaveFile, readsEachSampleFormatToSigned16Bit) {
    struct Case {
        std::string label;
        Format format;
        Bytes payload;
        std::vector<std::int16_t> expected;
    };
    const auto floatBytes = [](std::vector<float> values) {
        Bytes out;
        for (float value : values) {
            std::uint32_t raw;
            // Copies the bit pattern of the float into an integer, so appendLE can write it in
            // file order whatever the byte order of the machine.
            std::memcpy(&raw, &value, 4);
            appendLE(out, raw, 4);
        }
        return out;
    };
    const auto doubleBytes = [](std::vector<double> values) {
        Bytes out;
        for (double value : values) {
            std::uint64_t raw;
            std::memcpy(&raw, &value, 8);
            appendLE(out, raw, 8);
        }
        return out;
    };
    // Eight-bit samples are unsigned around 0x80, so 0xFF becomes 127 * 256 and 0x00 becomes
    // -32768. Floats are scaled by 32767 and rounded: 0.5 gives 16383.5, hence 16384, and 2.0 is
    // held at 32767. Wider integers lose their low bytes, so AA 34 12 reads as 0x1234.
    const std::vector<Case> cases = {
        {"unsigned 8-bit", {1, 1, 8000, 8}, {0x80, 0xFF, 0x00}, {0, 127 * 256, -32768}},
        {"16-bit", {1, 1, 8000, 16}, {0x34, 0x12, 0xFF, 0xFF}, {0x1234, -1}},
        {"24-bit keeps the top bytes", {1, 1, 8000, 24}, {0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, -32768}},
        {"32-bit keeps the top bytes", {1, 1, 8000, 32}, {0x00, 0x00, 0x34, 0x12}, {0x1234}},
        {"32-bit float, clipped", {3, 1, 8000, 32}, floatBytes({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
        {"64-bit float", {3, 1, 8000, 64}, doubleBytes({-0.5}), {-16384}},
        {"extensible over PCM, stereo", {1, 2, 44100, 16, 1}, {0x01, 0x00, 0x02, 0x00}, {1, 2}},
        {"extensible over float", {3, 1, 8000, 32, 3}, floatBytes({0.25f}), {8192}},
    };
    for (const Case& c : cases) {
        const auto wave = WaveFile::read(riff({fmtChunk(c.format), dataChunk(c.payload)}));
        ASSERT_TRUE(wave) << c.label;
        // Samples of several channels stay interleaved in file order, so the stereo case expects
        // {1, 2} for one frame.
        EXPECT_EQ(wave->samples, c.expected) << c.label;
        EXPECT_EQ(wave->channels, c.format.channels) << c.label;
        EXPECT_EQ(wave->sampleRate, c.format.rate) << c.label;
    }
}

TEST(WaveFile, toleratesWhatOtherToolsGetWrongButRefusesWhatCannotPlay) {
    const Bytes fmt = fmtChunk({1, 1, 8000, 16});
    Bytes list;
    appendText(list, "LIST");
    // The stated size is 3 although 4 bytes follow. A reader that moved on by 3 would look for the
    // next chunk name one byte too early and miss the data.
    appendLE(list, 3, 4);
    list.insert(list.end(), {'a', 'b', 'c', 0}); // odd size, padded to even

    struct Case {
        std::string label;
        Bytes bytes;
        // No value means that the file must be refused, which differs from a file that reads as an
        // empty list of samples.
        std::optional<std::vector<std::int16_t>> expected;
    };
    // The stated RIFF size of 4 covers only the WAVE letters, yet the chunks behind it must still
    // be read. The truncated case claims 100 bytes but holds 3, which make one whole 2-byte frame
    // and a leftover byte that is dropped. The short fmt chunk keeps its 8-byte header and only 6
    // of its 16 bytes.
    const std::vector<Case> cases = {
        {"a lying RIFF size", riff({fmt, dataChunk({1, 0, 2, 0})}, 4), std::vector<std::int16_t>{1, 2}},
        {"an odd chunk before the data is skipped with its pad byte", riff({fmt, list, dataChunk({5, 0})}),
         std::vector<std::int16_t>{5}},
        {"truncated data keeps the whole frames", riff({fmt, dataChunk({1, 0, 2}, 100)}), std::vector<std::int16_t>{1}},
        {"data with no whole frame", riff({fmt, dataChunk({1})}), std::nullopt},
        {"an unknown codec", riff({fmtChunk({2, 1, 8000, 4}), dataChunk({1, 2})}), std::nullopt},
        {"12-bit PCM", riff({fmtChunk({1, 1, 8000, 12}), dataChunk({1, 2})}), std::nullopt},
        {"no fmt chunk", riff({dataChunk({1, 0})}), std::nullopt},
        {"no data chunk", riff({fmt}), std::nullopt},
        {"a fmt chunk cut short", riff({Bytes(fmt.begin(), fmt.begin() + 14)}), std::nullopt},
        {"not RIFF at all", bytesOf("ID3\x03 not a wave"), std::nullopt},
        {"empty", Bytes{}, std::nullopt},
        {"no channels", riff({fmtChunk({1, 0, 8000, 16}), dataChunk({1, 0})}), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto wave = WaveFile::read(c.bytes);
        if (!c.expected) {
            EXPECT_FALSE(wave) << c.label;
            continue;
        }
        ASSERT_TRUE(wave) << c.label;
        EXPECT_EQ(wave->samples, *c.expected) << c.label;
    }
}

TEST(WaveFile, writesSixteenBitPCMThatReadsBackTheSame) {
    WaveFile wave;
    wave.sampleRate = 22050;
    wave.channels = 2;
    // Holds both ends of the 16-bit range, so any scaling or clipping on the way out and back
    // would show.
    wave.samples = {0, -1, 32767, -32768, 1234, -4321};
    const Bytes bytes = wave.write();
    // The header takes 44 bytes, and six samples of two bytes take 12.
    EXPECT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(WaveFile::read(bytes), wave);
    // Six samples over two channels are three frames, and the duration counts frames.
    EXPECT_DOUBLE_EQ(wave.durationSeconds(), 3.0 / 22050);
}

} // namespace
} // namespace torvel
