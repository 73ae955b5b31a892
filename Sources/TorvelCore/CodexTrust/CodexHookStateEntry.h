#pragma once

#include <optional>
#include <string>

namespace torvel {

// One trust record of Codex's config.toml ("[hooks.state."<key>"]").
struct CodexHookStateEntry {
    std::optional<std::string> trustedHash;
    std::optional<bool> enabled;

    bool operator==(const CodexHookStateEntry&) const = default;
};

} // namespace torvel
