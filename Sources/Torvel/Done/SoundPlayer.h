#pragma once

#include <functional>
#include <string>

namespace torvel {

class SoundManager;

// The store's way to the sound player, as slots a test can replace: every event, ask and
// reminder sound of the store goes through these.
struct SoundPlayer {
    std::function<void(const std::string& eventName)> handleEvent;
    // The Cowork ask sound, under the same switches.
    std::function<void()> playCoworkAsk;
    // Whether `handleEvent` of the name would be heard now.
    std::function<bool(const std::string& eventName)> wouldPlay;

    // Bound to the shared `SoundManager`.
    static SoundPlayer shared();
    static SoundPlayer through(SoundManager& manager);
};

} // namespace torvel
