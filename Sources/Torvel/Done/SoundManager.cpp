#include "Torvel/Done/SoundManager.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SoundManager SoundManager::standIn() {
    SoundManager manager;
    manager.playBoot = [] { logStandInOnce("boot jingle"); };
    manager.play = [](const std::string&) { logStandInOnce("sound manager"); };
    return manager;
}

SoundManager& SoundManager::shared() {
    static SoundManager manager = standIn();
    return manager;
}

} // namespace torvel
