#pragma once

#include "TorvelCore/Support/Bytes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace torvel {

// A sound decoded from a RIFF WAVE file, held as interleaved signed 16-bit samples, the form
// every audio output takes. Reads PCM of 8 to 32 bits, 32- and 64-bit float and the extensible
// header over either; writes 16-bit PCM.
struct WaveFile {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    bool operator==(const WaveFile&) const = default;

    // None for anything that is not a whole, playable WAVE file: another codec, a missing or
    // short "fmt " or "data" chunk, no sample frames, or an impossible rate or channel count.
    static std::optional<WaveFile> read(const Bytes& bytes);
    Bytes write() const;

    std::size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double durationSeconds() const;
};

} // namespace torvel
