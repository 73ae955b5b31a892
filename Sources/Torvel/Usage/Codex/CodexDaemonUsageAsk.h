#pragma once

#include "Torvel/Usage/Codex/CodexUsageAskResult.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// Asks the Codex daemon at a socket for the rate limits of one Codex home. Blocks: callers run it
// off the main thread.
class CodexDaemonUsageAsk {
public:
    using Cancellation = std::shared_ptr<const std::atomic<bool>>;

    virtual ~CodexDaemonUsageAsk() = default;
    // None when no daemon answered at that socket, so the spawned road is tried instead.
    virtual std::optional<CodexUsageAskResult> ask(const std::string& home, const std::string& socketPath,
                                                   const Cancellation& cancellation) const = 0;
};

} // namespace torvel
