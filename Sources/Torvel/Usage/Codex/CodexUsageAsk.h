#pragma once

#include "Torvel/Usage/Codex/CodexUsageAskResult.h"

#include <atomic>
#include <memory>
#include <string>

namespace torvel {

// Asks a spawned Codex app-server for the rate limits of one Codex home. Blocks: callers run it
// off the main thread.
class CodexUsageAsk {
public:
    using Cancellation = std::shared_ptr<const std::atomic<bool>>;

    virtual ~CodexUsageAsk() = default;
    virtual CodexUsageAskResult ask(const std::string& home, const Cancellation& cancellation) const = 0;
};

} // namespace torvel
