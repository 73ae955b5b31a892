#pragma once

#include <functional>
#include <string>

namespace torvel {

// Plays the sound the user configured for a sound or hook event name, honouring the sound
// settings, quiet hours and the quiet state.
struct SoundPlayer {
    std::function<void(const std::string& eventName)> handleEvent;
    // The Cowork ask sound, under the same switches.
    std::function<void()> playCoworkAsk;
    // Whether `handleEvent` of the name would be heard now.
    std::function<bool(const std::string& eventName)> wouldPlay;

    // Until the sound player exists the app plays nothing.
    static SoundPlayer standIn();
};

} // namespace torvel
