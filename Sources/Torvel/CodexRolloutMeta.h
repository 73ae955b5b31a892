#pragma once

#include "CodexThreadKind.h"

#include <optional>
#include <string>

namespace torvel {

// The session facts at the head of a Codex rollout file.
struct CodexRolloutMeta {
    std::optional<std::string> cwd;
    CodexThreadKind kind;
    std::optional<std::string> originator;

    bool operator==(const CodexRolloutMeta&) const = default;
};

} // namespace torvel
