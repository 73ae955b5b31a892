#pragma once

#include "Torvel/Claude/ClaudeAgentListProbe.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Runs "claude agents --json" with CLAUDE_CONFIG_DIR set to the profile, through the one command
// runner. One such child runs in the whole app at a time; a read that finds one running answers
// `busy` at once.
struct SystemClaudeAgentListProbe final : ClaudeAgentListProbe {
    std::function<std::optional<std::string>()> executable = &SystemClaudeAgentListProbe::locateExecutable;
    double timeout = 5.0;                    // seconds from the launch; below 0.01 counts as 0.01
    std::int64_t maxOutputBytes = 1048576;   // standard output and standard error together
    std::map<std::string, std::string> environment;

    static constexpr double terminationGrace = 0.25;

    ClaudeAgentListProbeResult read(const std::string& profile, const Cancellation& cancellation) const override;

    // The places the program is looked for, in order: every absolute entry of `path` with
    // "/claude", then the user's own and the two common system places.
    static std::vector<std::string> executableCandidates(const std::string& path, const std::string& homeFolder);
    // The first candidate for this process's PATH and home that is an executable file.
    static std::optional<std::string> locateExecutable();

    // Only a folder the user owns and no one else may write to is handed to Claude Code: another
    // user's folder could make it run their configuration.
    static bool profileMayBeProbed(const std::string& profile);
};

} // namespace torvel
