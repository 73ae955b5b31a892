#pragma once

#include "TorvelCore/AccountUsage/Asks/UsageAskOutcome.h"

#include <optional>
#include <string>

namespace torvel {

// What one Claude usage ask came to, and which program it ran.
struct ClaudeUsageAskResult {
    UsageAskOutcome outcome{};
    // The real path of the executable run (or about to be); none when the ask ended before one
    // was found: busy, cancelled before the start, or no Claude Code at all.
    std::optional<std::string> executable{};

    bool operator==(const ClaudeUsageAskResult&) const = default;
};

} // namespace torvel
