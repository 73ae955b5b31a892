#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <optional>
#include <string>
#include <string_view>

// ZCode keeps Claude-layout entries under "hooks" → "events" of its JSON-with-comments file.
namespace torvel::ConfigInstaller {

std::string zcodeInjectedCommand(const InstallerHost& host);
// None when the text is not a JSON object, or its hooks are in a shape we do not edit.
std::optional<std::string> mergeZcodeHooks(std::string_view text, const InstallerHost& host);
std::string removeManagedZcodeHooks(std::string_view text);
// The built-in ZCode file, or a custom row's own file of this dialect (`cli.fullPath`).
bool installZcodeHooks(const CLIConfig& cli, const InstallerHost& host);
bool isZcodeHooksInstalled(const CLIConfig& cli, const InstallerHost& host);
void uninstallZcodeHooks(const CLIConfig& cli, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
