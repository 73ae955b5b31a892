#pragma once

#include "Torvel/Platform/Audio/SoundOutput.h"

namespace torvel {

// One QAudioSink per playing clip on the default output device, freed when the clip has played.
// Without an audio server or device nothing is heard: play hands back a finished playback and
// says so in the log once.
class AudioSinkOutput final : public SoundOutput {
public:
    std::shared_ptr<SoundPlayback> play(const SoundClip& clip, double volume) override;
    void beep() override;

private:
    bool loggedNoDevice = false;
};

} // namespace torvel
