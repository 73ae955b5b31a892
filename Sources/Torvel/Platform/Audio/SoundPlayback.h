#pragma once

namespace torvel {

// One running playback of a clip.
class SoundPlayback {
public:
    virtual ~SoundPlayback() = default;
    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;
};

} // namespace torvel
