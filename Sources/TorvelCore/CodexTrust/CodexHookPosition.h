#pragma once

#include <cstdint>
#include <string>

namespace torvel {

// One of the app's hook handlers in Codex's hooks.json, and the key Codex keeps its trust under:
// "<hooks.json>:<event label>:<group>:<handler>".
struct CodexHookPosition {
    std::string event;       // as written under "hooks" ("PreToolUse")
    std::string eventLabel;  // "pre_tool_use"
    std::int64_t groupIndex = 0;
    std::int64_t handlerIndex = 0;
    std::string key;

    bool operator==(const CodexHookPosition&) const = default;
};

} // namespace torvel
