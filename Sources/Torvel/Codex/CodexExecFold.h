#pragma once

#include "TorvelCore/Claude/ClaudeChildLinkProcessGeneration.h"

#include <string>

namespace torvel {

// Where one `codex exec` child thread's hook events go.
struct CodexExecFold {
    std::string parentKey;
    // No event of the thread has named a rollout yet; once one has, it stays false.
    bool ephemeral = true;
    ClaudeChildLink::ProcessGeneration child;

    bool operator==(const CodexExecFold&) const = default;
};

} // namespace torvel
