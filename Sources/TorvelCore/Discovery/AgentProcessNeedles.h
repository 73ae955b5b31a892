#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What tells an agent's process in the process table: pieces of its executable path, else pieces
// of one of its arguments or of the script node runs once its links are followed (an agent run by
// Node shows as "node" with its script as an argument). Compared lower-cased. Each agent's Linux
// installs: its own installer's folder, npm's global prefixes (/usr/lib and /usr/local/lib
// "node_modules", ~/.npm-global, ~/.local) and ~/.local/bin.
struct AgentProcessNeedles {
    std::vector<std::string> paths;
    std::vector<std::string> arguments;
    // Names the agent gives its own process when node runs it (`ProcessSearch::isTitled`).
    std::vector<std::string> processTitles = {};

    // The matching processes among the candidates (all when none are given), through the table in force.
    std::vector<std::int32_t> matchingPids(const std::optional<std::vector<std::int32_t>>& candidatePids) const;

    static const AgentProcessNeedles& gemini();
    static const AgentProcessNeedles& qoder();
    static const AgentProcessNeedles& codeBuddy();
    static const AgentProcessNeedles& factory();
    static const AgentProcessNeedles& cursor();
    static const AgentProcessNeedles& kimi();
    static const AgentProcessNeedles& copilot();
    static const AgentProcessNeedles& openCode();
};

} // namespace torvel
