#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/OrderedJSON.h"
#include "TorvelCore/Installer/UninstallFailure.h"

#include <optional>
#include <string>
#include <vector>

// The one writer, checker and remover of the app's entries for every agent but Claude Code, in
// the agent's own dialect.
namespace torvel::ConfigInstaller {

// The entry written into the array of one event; none for dialects without an entry form.
std::optional<OrderedJSON> dialectEntry(const CLIConfig& cli, const CLIConfig::Event& event, const std::string& bridge);

// True when the file holds the app's entries now, nothing had to change, or the agent is absent.
bool installExternalHooks(const CLIConfig& cli, const InstallerHost& host);
bool isHooksInstalled(const CLIConfig& cli, const InstallerHost& host);
// A set the user thinned out (some of the app's entries present) is left alone; one that lacks only
// events added to the row later is an earlier complete install, and is not.
bool shouldPreservePartialHooks(const OrderedJSON& hooks, const std::vector<CLIConfig::Event>& events);
bool shouldPreservePartialHooks(const CLIConfig& cli, const InstallerHost& host);
std::optional<UninstallFailure> uninstallHooks(const CLIConfig& cli, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
