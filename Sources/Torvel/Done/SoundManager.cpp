#include "Torvel/Done/SoundManager.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SoundManager SoundManager::standIn() {
    SoundManager manager;
    manager.playBoot = [] { logStandInOnce("boot jingle"); };
    return manager;
}

} // namespace torvel
