/*
 * Turns the bytes of a sound file into a clip that playbacks can share, or none when they cannot
 * be read, and supplies the app's one live output.
 */
#include "Torvel/Platform/Audio/SoundOutput.h"

#include "Torvel/Platform/Audio/AudioSinkOutput.h"

namespace torvel {

std::optional<SoundClip> SoundOutput::decode(const Bytes& bytes, std::string source) {
    auto wave = WaveFile::read(bytes);
    if (!wave) return std::nullopt;
    return SoundClip{std::move(source), std::make_shared<const WaveFile>(std::move(*wave))};
}

SoundOutput& SoundOutput::production() {
    static AudioSinkOutput output;
    return output;
}

} // namespace torvel
