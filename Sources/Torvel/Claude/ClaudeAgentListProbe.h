#pragma once

#include "Torvel/Claude/ClaudeAgentListProbeResult.h"

#include <atomic>
#include <memory>
#include <string>

namespace torvel {

// Reads the agent list of one Claude configuration folder. Blocks: callers run it off the main
// thread. `cancellation`, when given, is the calling flight's flag; a read sees it before the
// child starts and while it runs.
class ClaudeAgentListProbe {
public:
    using Cancellation = std::shared_ptr<const std::atomic<bool>>;

    virtual ~ClaudeAgentListProbe() = default;
    virtual ClaudeAgentListProbeResult read(const std::string& profile, const Cancellation& cancellation) const = 0;
};

} // namespace torvel
