#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <string>
#include <string_view>

// The two programs in the app folder that hook entries run: the bridge, and the hook script that
// runs it or, while it is missing, speaks to the hook socket itself.
namespace torvel::ConfigInstaller {

inline constexpr int hookScriptVersion = 9;

std::string hookScript();
// Rewrites the script when its version marker is missing or a link stands in its place. True when
// the script is in place afterwards.
bool installHookScript(const InstallerHost& host);
// Copies the bundled bridge over the installed one (by rename, as the old one may be running);
// an equal copy is left alone. True when an executable bridge is in place afterwards.
bool installBridgeBinary(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
