#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkProcessGeneration.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel::ClaudeChildLink {

// The lookups through which the child-link rules see other processes; tests pass tables, the
// app its process readers. Each answers none when the process is gone or the fact unreadable.
struct ProcessFacts {
    std::function<std::optional<ProcessGeneration>(std::int32_t pid)> live;
    std::function<std::optional<std::int32_t>(std::int32_t pid)> parentOf;
    std::function<std::optional<std::vector<std::string>>(std::int32_t pid)> arguments;  // program first
    std::function<std::optional<std::map<std::string, std::string>>(std::int32_t pid)> environment;
};

} // namespace torvel::ClaudeChildLink
