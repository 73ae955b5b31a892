#pragma once

#include <functional>
#include <string>

namespace torvel {

// Plays the sound the user configured for a sound or hook event name, honouring the sound
// settings, quiet hours and the quiet state.
struct SoundPlayer {
    std::function<void(const std::string& eventName)> handleEvent;

    // Until the sound player exists the app plays nothing.
    static SoundPlayer standIn();
};

} // namespace torvel
