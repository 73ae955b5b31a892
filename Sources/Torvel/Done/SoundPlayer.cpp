#include "Torvel/Done/SoundPlayer.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SoundPlayer SoundPlayer::standIn() {
    return SoundPlayer{[](const std::string&) { logStandInOnce("sound player"); }};
}

} // namespace torvel
