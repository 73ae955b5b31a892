#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/UninstallFailure.h"

#include <optional>
#include <string>
#include <string_view>

// Cline runs one executable script per event from its hooks folder.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view clineHookMarker = "torvel-bridge --source cline";

// Reports the event to the bridge in the background, naming the process that ran the script (the
// bridge's own parent is gone once the script has returned), and lets Cline go on at once.
std::string clineHookScript();

// True when every script is in place. A foreign script of an event's name is never overwritten,
// so its event stays without the app's script and the answer is false.
bool installClineHooks(const CLIConfig& cli, const InstallerHost& host);
bool isClineHooksInstalled(const CLIConfig& cli, const InstallerHost& host);
std::optional<UninstallFailure> uninstallClineHooks(const CLIConfig& cli, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
