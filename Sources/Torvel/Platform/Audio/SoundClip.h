#pragma once

#include "TorvelCore/Sound/WaveFile.h"

#include <memory>
#include <string>

namespace torvel {

// A decoded sound ready to play, shared by every playback of it.
struct SoundClip {
    // The sound name or file it came from, for logs and recordings.
    std::string source;
    std::shared_ptr<const WaveFile> wave;
};

} // namespace torvel
