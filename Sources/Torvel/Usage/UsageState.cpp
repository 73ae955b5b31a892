#include "Torvel/Usage/UsageState.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

UsageState UsageState::standIn() {
    return UsageState{[](const std::string&) { logStandInOnce("usage accounts"); }};
}

} // namespace torvel
