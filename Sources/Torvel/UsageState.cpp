/*
 * Builds a usage state whose callback ignores its argument and only logs.
 */
#include "UsageState.h"

#include "StandInLog.h"

namespace torvel {

UsageState UsageState::standIn() {
    return UsageState{[](const std::string&) { logStandInOnce("usage accounts"); }};
}

} // namespace torvel
