#pragma once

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
bool installZcodeHooks(const InstallerHost& host);
bool isZcodeHooksInstalled(const InstallerHost& host);
void uninstallZcodeHooks(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
