#pragma once

#include <optional>
#include <string>

namespace torvel {

// The installed Claude Code's version, asked of the program once per app run when that works;
// a failed look is repeated at the next call.
class ClaudeVersionDetector {
public:
    static std::optional<std::string> detect(const std::string& homeDir);
    // The first piece of "--version" output, when it is not blank.
    static std::optional<std::string> versionFromOutput(const std::string& output);
};

} // namespace torvel
