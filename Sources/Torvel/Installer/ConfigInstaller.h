#pragma once

#include "TorvelCore/Installer/CLIConfig.h"

#include <vector>

namespace torvel::ConfigInstaller {

// The user's custom agents as stored, in stored order, each with the event list of its format.
// Records whose format names no dialect are left out; an absent or unreadable list gives none.
std::vector<CLIConfig> customCLIs();

} // namespace torvel::ConfigInstaller
