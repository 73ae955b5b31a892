#include "Torvel/Done/SoundPlayer.h"

#include "Torvel/Done/SoundManager.h"

namespace torvel {

SoundPlayer SoundPlayer::shared() {
    // The manager is made at the first sound, not with the store: it reads the sound files.
    return SoundPlayer{[](const std::string& name) { SoundManager::shared().handleEvent(name); },
                       [] { SoundManager::shared().playCoworkAsk(); },
                       [](const std::string& name) { return SoundManager::shared().wouldPlay(name); }};
}

SoundPlayer SoundPlayer::through(SoundManager& manager) {
    return SoundPlayer{[&manager](const std::string& name) { manager.handleEvent(name); },
                       [&manager] { manager.playCoworkAsk(); },
                       [&manager](const std::string& name) { return manager.wouldPlay(name); }};
}

} // namespace torvel
