#pragma once

#include "TorvelCore/AccountUsage/Codex/CodexHomes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// The Codex homes that Codex processes running now use, from their environments. Only the app's
// own user's processes count: another user's environment cannot be read, and their homes are not
// the app's to ask. Any thread.
struct CodexLiveHomes {
    std::function<std::vector<std::int32_t>()> codexPids;
    std::function<std::optional<CodexHomes::Environment>(std::int32_t pid)> environmentOf;
    std::string homeDir;

    // The process table, this user's Codex processes only, and the user's home folder.
    static CodexLiveHomes system();

    // Every running Codex's home ("CODEX_HOME", else "~/.codex"), in key form; none when one
    // environment cannot be read, since that Codex may be using any home.
    std::optional<std::set<std::string>> inUse() const;
    // The "CODEX_HOME" each running Codex names, in key form; unreadable ones are left out.
    std::vector<std::string> named() const;
};

} // namespace torvel
