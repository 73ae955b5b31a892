#pragma once

#include "Torvel/Process/ProcessLookup.h"
#include "Torvel/Store/StoreTopic.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The store's process lookup: state only.
class AppStateProcessLookup : public StoreTopic<AppStateProcessLookup> {
public:
    // The lookups themselves are free functions (ProcessLookup.h).
    using ProcessIds = torvel::ProcessIds;

    // Replaceable lookups that other store rules call like functions.
    std::function<std::optional<std::int32_t>(std::int32_t pid)> processParentOf = defaultProcessParentOf();
    std::function<std::optional<std::string>(std::int32_t pid)> processExecutablePath = defaultProcessExecutablePath();
};

} // namespace torvel
