#pragma once

#include <functional>

namespace torvel {

// The app's sounds beyond the store's event sounds.
struct SoundManager {
    // The start-up jingle chosen in the sound settings, when sounds are on and the app is not quiet.
    std::function<void()> playBoot;

    // Until sounds exist the app plays nothing.
    static SoundManager standIn();
};

} // namespace torvel
