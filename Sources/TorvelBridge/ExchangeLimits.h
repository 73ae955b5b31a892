#pragma once

#include "TorvelBridge/BlockingDecision.h"

#include <cstdint>

namespace torvel {

// The time limits of one hook exchange. A plain event must never hold its agent up; a blocking
// one waits as long as the user takes to decide.
struct ExchangeLimits {
    std::int32_t pauseMilliseconds = 0;      // before connecting
    std::int32_t connectMilliseconds = 1000;
    long sendSeconds = 1;
    long receiveSeconds = 1;
    unsigned alarmSeconds = 4;               // from the blocking decision to the half-close

    static ExchangeLimits forEvent(const BlockingDecision& decision);

    bool operator==(const ExchangeLimits&) const = default;
};

} // namespace torvel
