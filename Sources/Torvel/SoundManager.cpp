/*
 * Builds a sound manager whose boot callback logs instead of playing.
 */
#include "SoundManager.h"

#include "StandInLog.h"

namespace torvel {

SoundManager SoundManager::standIn() {
    SoundManager manager;
    manager.playBoot = [] { logStandInOnce("boot jingle"); };
    return manager;
}

} // namespace torvel
