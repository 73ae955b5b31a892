#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <optional>
#include <string>
#include <string_view>

// Hermes keeps a list of hook entries per event under `hooks:` in its YAML file. The app's entry
// leads each of its events' lists; the text is edited line by line and the result checked by
// parsing, so the user's comments and layout stay. Every function works on one row: the built-in
// Hermes file, or a custom agent's own file of this dialect with its own key and source.
namespace torvel::ConfigInstaller {

std::string hermesInjectedCommand(const CLIConfig& cli, const InstallerHost& host);
bool isOurHermesInjectedCommand(std::string_view command, const CLIConfig& cli, const InstallerHost& host);
// None when the edit cannot be proven by parsing (another layout, flow style, anchors).
std::optional<std::string> mergeHermesHooks(std::string_view text, const CLIConfig& cli, const InstallerHost& host);
std::string removeManagedHermesHooks(std::string_view text, const CLIConfig& cli, const InstallerHost& host);
bool installHermesHooks(const CLIConfig& cli, const InstallerHost& host);
bool isHermesHooksInstalled(const CLIConfig& cli, const InstallerHost& host);
void uninstallHermesHooks(const CLIConfig& cli, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
