#pragma once

#include <string>

namespace torvel {

// A Claude Code configuration folder where writing the hooks failed.
struct ClaudeHookDirFailure {
    std::string dir;

    bool operator==(const ClaudeHookDirFailure&) const = default;
};

} // namespace torvel
