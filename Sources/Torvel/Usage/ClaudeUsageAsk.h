#pragma once

#include "Torvel/Usage/ClaudeUsageAskResult.h"
#include "TorvelCore/AccountUsage/Asks/ClaudeAskTarget.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Makes one Claude Code configuration refresh its stored usage by running Claude Code's usage
// command once, headless. Both members block: callers run them off the main thread.
class ClaudeUsageAsk {
public:
    // The calling task's flag; an ask sees it before the child starts and while it runs.
    using Cancellation = std::shared_ptr<const std::atomic<bool>>;

    virtual ~ClaudeUsageAsk() = default;

    // The real path of the program an ask would run now; none without one.
    virtual std::optional<std::string> resolvedExecutable() const = 0;
    virtual ClaudeUsageAskResult ask(const ClaudeAskTarget& target, const Cancellation& cancellation) const = 0;
};

} // namespace torvel
