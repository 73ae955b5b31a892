#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace torvel {

// The child processes that ask Claude Code for its usage.
struct ClaudeUsageAskChildren {
    // The process ids of those still running.
    std::function<std::vector<std::int32_t>()> livePids;

    // Until usage asks exist no child runs.
    static ClaudeUsageAskChildren standIn();
};

} // namespace torvel
