/*
 * Converts the bytes of a RIFF WAVE file to interleaved 16-bit samples and back. Reading walks the
 * chunks, noting the format and the byte range of the sound, and converts samples only once both
 * are found and checked, because the format decides how wide a sample is and how its bytes are
 * read. Writing puts a 44-byte header in front of the samples. Numbers pass through the
 * little-endian helpers in both directions, and those helpers leave bounds checks to their
 * callers.
 */
#include "TorvelCore/Sound/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace torvel {

namespace {

constexpr std::uint16_t formatPCM = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// Puts the lowest byte first: the bytes 0x34 0x12 give 0x1234. The caller must make sure that
// `width` bytes, at most 4, exist from `at` on.
std::uint32_t readLE(const Bytes& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// A tag that would run past the end is a mismatch, so a caller may probe near the end. The tag
// must have four characters, hence the space in "fmt ".
bool tagAt(const Bytes& bytes, std::size_t at, std::string_view tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), 4) == 0;
}

// Clamping comes before the cast so that loud input cannot overflow: 1.0 and 2.5 both give 32767,
// and -1.0 gives -32767. A NaN would pass through the clamp, so callers filter it out first.
std::int16_t fromUnit(double value) {
    const double scaled = std::round(std::clamp(value, -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(scaled);
}

// Float samples are scaled from the range -1 to 1, with infinities and NaN turned into silence;
// integer samples keep their top 16 bits.
std::int16_t sampleAt(const Bytes& bytes, std::size_t at, std::uint16_t format, int bits) {
    if (format == formatFloat) {
        if (bits == 32) {
            const std::uint32_t raw = readLE(bytes, at, 4);
            float value;
            std::memcpy(&value, &raw, sizeof value);
            return std::isfinite(value) ? fromUnit(value) : 0;
        }
        std::uint64_t raw = readLE(bytes, at, 4) | (static_cast<std::uint64_t>(readLE(bytes, at + 4, 4)) << 32);
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return std::isfinite(value) ? fromUnit(value) : 0;
    }
    switch (bits) {
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    case 8: return static_cast<std::int16_t>((static_cast<int>(bytes[at]) - 128) * 256);
    case 16: return static_cast<std::int16_t>(readLE(bytes, at, 2));
    // Skipping the lowest byte keeps the upper two, sign included: 0x123456 becomes 0x1234. The
    // 32-bit case below skips two bytes in the same way.
    case 24: return static_cast<std::int16_t>(readLE(bytes, at + 1, 2));
    default: return static_cast<std::int16_t>(readLE(bytes, at + 2, 2));
    }
}

void appendLE(Bytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendTag(Bytes& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

} // namespace

std::optional<WaveFile> WaveFile::read(const Bytes& bytes) {
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
    // The RIFF size is often wrong in files cut or streamed by other tools: the chunks themselves,
    // bounded by the bytes at hand, are what counts.
    std::optional<std::uint16_t> format;
    int channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::optional<std::pair<std::size_t, std::size_t>> data;
    std::size_t at = 12;
    // A full 8-byte chunk header must be left, which also keeps the subtraction for `available`
    // from wrapping below zero.
    while (at + 8 <= bytes.size()) {
        const std::size_t size = readLE(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16 || size > available) return std::nullopt;
            format = static_cast<std::uint16_t>(readLE(bytes, body, 2));
            channels = static_cast<int>(readLE(bytes, body + 2, 2));
            rate = readLE(bytes, body + 4, 4);
            blockAlign = static_cast<int>(readLE(bytes, body + 12, 2));
            bits = static_cast<int>(readLE(bytes, body + 14, 2));
            if (*format == formatExtensible) {
                // The sub-format sits at offset 24 of the 40-byte extensible body, so a shorter
                // body is refused before it is read.
                if (size < 40) return std::nullopt;
                // The sub-format GUID begins with the plain format code.
                format = static_cast<std::uint16_t>(readLE(bytes, body + 24, 2));
            }
        } else if (tagAt(bytes, at, "data")) {
            // A data chunk cut short keeps the whole frames it holds.
            data = std::pair(body, std::min(size, available));
            // The walk ends at the first data chunk, so a "fmt " chunk placed after it is not
            // found and the file is refused.
            break;
        }
        if (size > available) break;
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    if (!format || !data) return std::nullopt;
    const bool pcm = *format == formatPCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = *format == formatFloat && (bits == 32 || bits == 64);
    if (!pcm && !floating) return std::nullopt;
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) return std::nullopt;
    const int sampleBytes = bits / 8;
    // Samples must be packed without spare bytes: 16-bit stereo needs exactly 4. With at least one
    // channel this also rules out a zero divisor below.
    if (blockAlign != sampleBytes * channels) return std::nullopt;
    // The division drops a partial last frame: 10 bytes at 4 per frame give 2 frames.
    const std::size_t frames = data->second / static_cast<std::size_t>(blockAlign);
    if (frames == 0) return std::nullopt;

    WaveFile wave;
    wave.sampleRate = static_cast<int>(rate);
    wave.channels = channels;
    wave.samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i)
        wave.samples.push_back(sampleAt(bytes, data->first + i * static_cast<std::size_t>(sampleBytes), *format, bits));
    return wave;
}

Bytes WaveFile::write() const {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    out.reserve(44 + dataSize + 1);
    appendTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size, so 36 of the 44 header bytes
    // count: 100 samples give 200 data bytes and a size of 236.
    appendLE(out, 36 + dataSize + (dataSize & 1), 4);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    appendLE(out, 16, 4);
    appendLE(out, formatPCM, 2);
    appendLE(out, static_cast<std::uint32_t>(channels), 2);
    appendLE(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 2 bytes a sample: 44100 Hz in stereo gives 176400.
    appendLE(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    appendLE(out, static_cast<std::uint32_t>(channels * 2), 2);
    appendLE(out, 16, 2);
    appendTag(out, "data");
    appendLE(out, dataSize, 4);
    for (const std::int16_t sample : samples) appendLE(out, static_cast<std::uint16_t>(sample), 2);
    if (dataSize & 1) out.push_back(0);
    return out;
}

double WaveFile::durationSeconds() const {
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
}

} // namespace torvel
