#include "Torvel/Installer/ConfigInstaller.h"

#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Session/SessionSnapshot.h"

namespace torvel::ConfigInstaller {

std::vector<CLIConfig> customCLIs() {
    // The same stored document the core reads its custom sources from.
    const auto provider = SessionSnapshot::customCLIConfigsProvider();
    return customCLIsFrom(decodeCustomCLIConfigs(provider ? provider() : std::nullopt));
}

} // namespace torvel::ConfigInstaller
