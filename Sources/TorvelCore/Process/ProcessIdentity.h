#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel {

// A process that survives pid reuse: the pid with the start time it had when it was seen.
struct ProcessIdentity {
    std::int32_t pid = 0;
    std::optional<TimePoint> startTime;

    bool operator==(const ProcessIdentity&) const = default;
};

} // namespace torvel
