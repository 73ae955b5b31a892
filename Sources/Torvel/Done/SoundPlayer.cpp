#include "Torvel/Done/SoundPlayer.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SoundPlayer SoundPlayer::standIn() {
    // Nothing is heard, and so nothing says it would be.
    return SoundPlayer{[](const std::string&) { logStandInOnce("sound player"); },
                       [] { logStandInOnce("sound player"); }, [](const std::string&) { return false; }};
}

} // namespace torvel
