#pragma once

#include <functional>
#include <string>

namespace torvel {

// The app's sounds beyond the store's event sounds.
struct SoundManager {
    // The start-up jingle chosen in the sound settings, when sounds are on and the app is not quiet.
    std::function<void()> playBoot;
    // A sound by name at the configured volume, at once: the error sound of a missed jump is not
    // held back by quiet hours or the quiet state, which the store's event sounds honour.
    std::function<void(const std::string& name)> play;

    // Until sounds exist the app plays nothing.
    static SoundManager standIn();
    // The one the cards play through; the stand-in until sounds exist.
    static SoundManager& shared();
};

} // namespace torvel
