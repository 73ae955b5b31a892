#pragma once

#include "TorvelCore/Installer/CLIConfig.h"

#include <string_view>
#include <vector>

namespace torvel::ConfigInstaller {

// The user's custom agents as stored, in stored order, each with the event list of its format.
// Records whose format names no dialect are left out; an absent or unreadable list gives none.
std::vector<CLIConfig> customCLIs();
// Whether the user's switch for an agent source is on in the app's settings (the per-source
// default when none is stored).
bool isSwitchedOn(std::string_view source);

} // namespace torvel::ConfigInstaller
