#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::ClaudeChildLink {

// One document of a configuration folder's session registry: a running Claude Code process.
struct RegistryEntry {
    std::int32_t pid = 0;
    std::string sessionID;
    std::optional<TimePoint> startedAt;      // when the process registered
    std::optional<std::string> parkedJobID;  // the background job this session parked
    std::optional<std::string> jobID;        // this process's own job, when it runs as one
    bool spare = false;

    bool operator==(const RegistryEntry&) const = default;

    // Nothing without a usable "pid" and "sessionId"; other values of the wrong type are absent.
    static std::optional<RegistryEntry> decode(std::string_view bytes);
};

} // namespace torvel::ClaudeChildLink
