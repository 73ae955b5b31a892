/*
 * Builds a player that ignores its argument and just logs.
 */
#include "SoundPlayer.h"

#include "StandInLog.h"

namespace torvel {

SoundPlayer SoundPlayer::standIn() {
    return SoundPlayer{[](const std::string&) { logStandInOnce("sound player"); }};
}

} // namespace torvel
