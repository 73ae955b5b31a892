#pragma once

#include <optional>
#include <string>

namespace torvel {

// What makes a Codex thread a helper: the thread that spawned it and the helper's role.
struct CodexSubagentMetadata {
    std::string parentThreadId;  // never blank
    std::optional<std::string> agentType;
    std::optional<std::string> agentNickname;

    bool operator==(const CodexSubagentMetadata&) const = default;
};

} // namespace torvel
