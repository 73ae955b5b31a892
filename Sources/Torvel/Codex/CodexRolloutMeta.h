#pragma once

#include "Torvel/Codex/CodexThreadKind.h"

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

// The facts of the rollout's first line, or none when the file is no readable regular file or its
// first line is not a JSON object with a "payload" object. Never blocks on a FIFO or device.
std::optional<CodexRolloutMeta> readCodexRolloutMeta(const std::string& path);

} // namespace torvel
