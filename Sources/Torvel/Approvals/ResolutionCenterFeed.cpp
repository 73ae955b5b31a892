#include "Torvel/Approvals/ResolutionCenter.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

ResolutionCenter ResolutionCenter::standIn() {
    return ResolutionCenter{[](const Sessions&) { logStandInOnce("resolution after-glow"); }};
}

} // namespace torvel
