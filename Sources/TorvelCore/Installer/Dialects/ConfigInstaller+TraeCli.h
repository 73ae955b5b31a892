#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Trae CLI's YAML file keeps one hook item of the app's in its `hooks:` list. The item is edited
// as text and the result checked by parsing; a file the edit cannot be proven safe on is left as
// it is.
namespace torvel::ConfigInstaller {

std::string parseYAMLScalar(std::string_view raw);
std::optional<std::string> extractTraecliCommand(const std::vector<std::string>& lines);
std::string renderManagedTraecliHooksText(std::string_view source, const InstallerHost& host);
// The app's items taken out line by line; the user's comment lines around them stay.
std::string removeManagedTraecliHooksLegacy(std::string_view text, std::string_view source, const InstallerHost& host);
// None when the edited text does not parse into one `hooks` list holding exactly one item of ours.
std::optional<std::string> trySurgicalMergeTraecliHooks(std::string_view text, std::string_view source, const InstallerHost& host);
// The text unchanged when nothing of ours is in it or the removal cannot be checked.
std::string removeManagedTraecliHooks(std::string_view text, std::string_view source, const InstallerHost& host);
bool installTraecliHooks(const InstallerHost& host);
bool isTraecliHooksInstalled(const InstallerHost& host);
void uninstallTraecliHooks(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
