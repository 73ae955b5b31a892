#pragma once

#include "Torvel/Platform/Audio/SoundClip.h"
#include "Torvel/Platform/Audio/SoundPlayback.h"
#include "TorvelCore/Support/Bytes.h"

#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Where the app's sounds are heard. Main thread only; play returns at once and never waits
// for the sound's end.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Only WAV files decode; anything else counts as undecodable.
    static std::optional<SoundClip> decode(const Bytes& bytes, std::string source);

    // Starts the clip at `volume` (clamped to 0...1; 0 still starts, inaudibly).
    virtual std::shared_ptr<SoundPlayback> play(const SoundClip& clip, double volume) = 0;
    virtual void beep() = 0;

    // The desktop's audio server through Qt Multimedia; created on first use.
    static SoundOutput& production();
};

} // namespace torvel
