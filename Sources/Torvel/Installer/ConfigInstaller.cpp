/*
 * Answers from stored settings which custom agents exist and whether an agent is switched on,
 * leaving decoding and defaults to the core installer.
 */
#include "Torvel/Installer/ConfigInstaller.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Settings/SettingsStore.h"

namespace torvel::ConfigInstaller {

std::vector<CLIConfig> customCLIs() {
    // The same stored document the core reads its custom sources from.
    const auto provider = SessionSnapshot::customCLIConfigsProvider();
    // An unset provider is treated like one that has no document to give.
    return customCLIsFrom(decodeCustomCLIConfigs(provider ? provider() : std::nullopt));
}

bool isSwitchedOn(std::string_view source) {
    InstallerHost host;
    host.defaults = SettingsStore::defaults();
    return isEnabled(source, host);
}

} // namespace torvel::ConfigInstaller
