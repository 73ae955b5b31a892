#include "ResolutionCenter.h"

#include "StandInLog.h"

namespace torvel {

ResolutionCenter ResolutionCenter::standIn() {
    return ResolutionCenter{[](const Sessions&) { logStandInOnce("resolution after-glow"); }};
}

} // namespace torvel
