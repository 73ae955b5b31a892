#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkProcessGeneration.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// What one `codex exec` child process says about the Codex session that launched it.
struct CodexExecLauncherMemo {
    ClaudeChildLink::ProcessGeneration child;
    std::vector<std::string> threads;   // launching thread ids, in the order found
    // Whether the first Codex host above the child is the managed daemon; none without a host.
    std::optional<bool> hostIsDaemon;

    bool operator==(const CodexExecLauncherMemo&) const = default;
};

} // namespace torvel
