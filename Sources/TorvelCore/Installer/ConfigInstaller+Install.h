#pragma once

#include "TorvelCore/Installer/InstallFailure.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The whole-system entry points: install everything enabled, repair what went missing, and tell
// whether an agent's hooks are in place.
namespace torvel::ConfigInstaller {

// Install at launch, the repair pass, the switches and uninstall never run at once.
std::mutex& installerLock();

// Empty when every enabled agent's entries are in place; else one failure per agent left
// without working hooks, an agent whose entries would call a program that is missing among them.
// A set of hooks the user thinned out stays thinned out.
std::vector<InstallFailure> install(const InstallerHost& host);
// The names of the agents whose wholly missing entries were put back in this pass.
std::vector<std::string> verifyAndRepair(const InstallerHost& host);
bool isInstalled(std::string_view source, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
