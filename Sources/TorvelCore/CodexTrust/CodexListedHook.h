#pragma once

#include <optional>
#include <string>

namespace torvel {

// One hook as Codex's app-server lists it ("hooks/list").
struct CodexListedHook {
    std::string key;        // Codex's trust key
    std::string eventName;  // lower camel case ("preToolUse")
    std::string handlerType;
    std::optional<std::string> command;
    std::string source;  // "user" for every hook the app writes
    std::string sourcePath;
    bool enabled = true;
    bool isManaged = false;
    std::string currentHash;
    std::string trustStatus;  // "untrusted", "modified", "trusted", ...

    bool operator==(const CodexListedHook&) const = default;
};

} // namespace torvel
