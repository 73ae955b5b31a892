#include "TorvelCore/SettingsUI/AgentsPresence.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"

namespace torvel {

AgentsPresence AgentsPresence::read(const InstallerHost& host) {
    AgentsPresence result;
    for (CLIConfig& row : ConfigInstaller::allCLIs(host)) {
        if (row.source == "cowork") continue;
        // A repeated source keeps the first row's answer, and every row of it goes where that says.
        const bool exists = result.presence.try_emplace(row.source, ConfigInstaller::cliExists(row.source, host)).first->second;
        if (row.source == "claude") {
            if (!result.claudeCode) result.claudeCode = std::move(row);
        } else if (exists) {
            result.detected.push_back(std::move(row));
        } else {
            result.absent.push_back(std::move(row));
        }
    }
    result.ocExists = ConfigInstaller::cliExists("opencode", host);
    return result;
}

} // namespace torvel
