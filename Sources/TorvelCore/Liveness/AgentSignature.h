#pragma once

#include <string>
#include <vector>

namespace torvel {

// How one agent's processes are recognised: lower-case substrings of the executable's path, then
// of its arguments (an agent run by node shows only in its script's path).
struct AgentSignature {
    std::string source;
    std::vector<std::string> pathSubstrings;
    std::vector<std::string> argumentSubstrings;
    // Names the agent gives its own process when node runs it (`ProcessSearch::isTitled`).
    std::vector<std::string> processTitles = {};

    bool operator==(const AgentSignature&) const = default;
};

} // namespace torvel
