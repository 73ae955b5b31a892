#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/UninstallFailure.h"

#include <string>
#include <vector>

// Takes back everything the app put into other programs' files, and its own programs.
namespace torvel::ConfigInstaller {

// Sorted by agent name, then sentence.
std::vector<UninstallFailure> uninstall(const InstallerHost& host);
std::vector<UninstallFailure> uninstallEnabledCLIs(const std::vector<CLIConfig>& clis, const InstallerHost& host,
                                                   const std::vector<std::string>& claudeDirs,
                                                   const std::string& claudeRecordDirectory);
// Some configuration file still runs the app's programs.
bool anyEntryCallsTheBridge(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
