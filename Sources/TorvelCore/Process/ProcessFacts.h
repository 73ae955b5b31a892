#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What the system tells about one running process. Each optional is absent when the system
// would not tell it (another user's process, a kernel thread, a process that just ended).
struct ProcessFacts {
    std::int32_t pid = 0;
    std::int32_t parentPID = 0;
    std::optional<std::string> executablePath;
    std::optional<std::vector<std::string>> arguments;   // program name first
    std::optional<std::map<std::string, std::string>> environment;
    std::optional<std::string> ttyPath;                  // the controlling terminal's device
    std::optional<TimePoint> startTime;                  // whole seconds, the same on every read

    bool operator==(const ProcessFacts&) const = default;
};

} // namespace torvel
