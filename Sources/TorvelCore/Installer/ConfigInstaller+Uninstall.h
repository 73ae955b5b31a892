#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/UninstallFailure.h"

#include <string>
#include <vector>

// Takes back everything the app put into other programs' files, and its own programs.
namespace torvel::ConfigInstaller {

// Sorted by agent name, then sentence. Empty only when no file the app knows still holds an
// entry of the app's.
std::vector<UninstallFailure> uninstall(const InstallerHost& host);
// Removes the app's entries from the files of every row, whatever its switch: a switch keeps the
// installer from writing entries, and turning it off by hand does not take them out.
std::vector<UninstallFailure> uninstallCLIs(const std::vector<CLIConfig>& clis, const InstallerHost& host,
                                            const std::vector<std::string>& claudeDirs,
                                            const std::string& claudeRecordDirectory);
// One failure per file that still holds the app's entries, for the rows that have none yet.
std::vector<UninstallFailure> leftoverEntries(const std::vector<CLIConfig>& clis, const InstallerHost& host,
                                              const std::vector<UninstallFailure>& reported);
// Some configuration file still runs the app's programs.
bool anyEntryCallsTheBridge(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
