#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>

namespace torvel::ClaudeChildLink {

// One incarnation of a process: a reused pid has another start.
struct ProcessGeneration {
    std::int32_t pid = 0;
    std::optional<TimePoint> start;  // none when unreadable

    bool operator==(const ProcessGeneration&) const = default;
};

} // namespace torvel::ClaudeChildLink
