#include "TorvelCore/SettingsUI/AgentsPresence.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"

namespace torvel {

AgentsPresence AgentsPresence::read(const InstallerHost& host) {
    AgentsPresence result;
    for (CLIConfig& row : ConfigInstaller::allCLIs(host)) {
        if (row.source == "cowork") continue;
        const bool exists = ConfigInstaller::cliExists(row.source, host);
        result.presence.emplace(row.source, exists);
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
