#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel {

// The facts of one read of a process's stat line: what the liveness tests ask of a process.
struct ProcessStatus {
    char state = '?';                       // the scheduler's one letter ("R", "S", "Z", ...)
    std::int32_t parentPID = 0;
    std::optional<TimePoint> startTime;     // whole seconds; absent when the boot time is unreadable

    bool operator==(const ProcessStatus&) const = default;
};

} // namespace torvel
