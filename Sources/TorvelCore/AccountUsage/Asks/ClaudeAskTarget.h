#pragma once

#include <string>

namespace torvel {

// The configuration folder a Claude usage ask runs against.
struct ClaudeAskTarget {
    // Run with `CLAUDE_CONFIG_DIR` set to `folder` (the design's `explicit`), or without it, so
    // Claude Code uses its default folder.
    enum class Kind { explicitFolder, unset };

    Kind kind = Kind::unset;
    std::string folder;  // for `explicitFolder`

    bool operator==(const ClaudeAskTarget&) const = default;

    static ClaudeAskTarget explicitFolder(std::string folder) { return {Kind::explicitFolder, std::move(folder)}; }
    static ClaudeAskTarget unset() { return {Kind::unset, {}}; }
};

} // namespace torvel
