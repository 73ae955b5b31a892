#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"

namespace torvel::CLIStatusWalk {

void promiseFreshWalk() {}

std::map<std::string, bool> refreshed(bool, bool, UserDefaults& defaults, const std::vector<std::string>& sources,
                                      const Read& read) {
    std::map<std::string, bool> statuses;
    for (const std::string& source : sources) statuses.emplace(source, read(source));
    if (storedSnapshot(defaults) != statuses) {
        UserDefaults::Dictionary stored;
        for (const auto& [source, installed] : statuses) stored.emplace(source, installed);
        defaults.set(std::move(stored), snapshotKey);
    }
    return statuses;
}

std::vector<std::string> shippedSources(const InstallerHost& host) {
    std::vector<std::string> sources;
    for (const CLIConfig& cli : ConfigInstaller::allCLIs(host))
        if (cli.source != "cowork") sources.push_back(cli.source);
    sources.emplace_back("opencode");
    sources.emplace_back(removableHooksKey);
    return sources;
}

Read shippedRead(const InstallerHost& host) {
    return [host](const std::string& source) {
        if (source == removableHooksKey)
            return ConfigInstaller::claudeHooksRemovableInAnyDir(host, ConfigInstaller::claudeHookDirs(host),
                                                                ConfigInstaller::torvelDir(host));
        if (source == "cline" && !ConfigInstaller::isEnabled(source, host)) return false;
        return ConfigInstaller::isInstalled(source, host);
    };
}

std::map<std::string, bool> storedSnapshot(const UserDefaults& defaults) {
    const auto stored = defaults.dictionaryForKey(snapshotKey);
    if (!stored) return {};
    std::map<std::string, bool> snapshot;
    for (const auto& [source, value] : *stored) {
        const bool* installed = value.as<bool>();
        if (!installed) return {};
        snapshot.emplace(source, *installed);
    }
    return snapshot;
}

} // namespace torvel::CLIStatusWalk
