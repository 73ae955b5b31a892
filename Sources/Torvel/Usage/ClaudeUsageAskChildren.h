#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace torvel {

// The child processes that ask Claude Code for its usage.
struct ClaudeUsageAskChildren {
    // The process ids of those still running.
    std::function<std::vector<std::int32_t>()> livePids;

    // Until usage asks exist no child runs.
    static ClaudeUsageAskChildren standIn();

    // The pid, with the start time it had when launched, is one of the app's own usage-ask
    // children. Any thread. No such child runs until usage asks exist.
    static bool contains(std::int32_t pid, TimePoint now,
                         const std::function<std::optional<TimePoint>(std::int32_t pid)>& startTime);
};

} // namespace torvel
