#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Which agents are on this computer, read afresh from the file system on every call.
struct AgentsPresence {
    std::map<std::string, bool> presence;  // by source; the first row of a source wins
    std::optional<CLIConfig> claudeCode;
    // The other agents, present and not, in table order (built-in rows, then custom agents).
    std::vector<CLIConfig> detected;
    std::vector<CLIConfig> absent;
    bool ocExists = false;

    // Absent agents, OpenCode included: the count on the Agents page's collapsed group.
    int notOnThisComputerCount() const { return static_cast<int>(absent.size()) + (ocExists ? 0 : 1); }

    // Cowork is never listed.
    static AgentsPresence read(const InstallerHost& host);
};

} // namespace torvel
