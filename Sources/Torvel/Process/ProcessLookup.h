#pragma once

#include "Torvel/Process/ProcessQueries.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The store's process lookups, which its rules call like functions; this machine's unless a test
// puts its own in place.
class ProcessLookup {
public:
    std::function<std::optional<std::int32_t>(std::int32_t pid)> processParentOf = defaultProcessParentOf();
    std::function<std::optional<std::string>(std::int32_t pid)> processExecutablePath = defaultProcessExecutablePath();
};

} // namespace torvel
