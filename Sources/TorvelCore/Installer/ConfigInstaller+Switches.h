#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <functional>
#include <string_view>

// The agents' on/off switches: storing one installs or removes what the agent needs.
namespace torvel::ConfigInstaller {

// True when the agent is now in the requested state. The switch is stored first, whatever the
// file work gives.
bool setEnabled(std::string_view source, bool enabled, const InstallerHost& host);
bool claudeAppEnabled(const InstallerHost& host);
void setClaudeAppEnabled(bool enabled, const InstallerHost& host);
// Pins the hooks switch to its present state before the sessions switch that stood in for it moves.
void setClaudeSessionsEnabled(bool enabled, const InstallerHost& host);
bool setClaudeHooksEnabled(bool enabled, const InstallerHost& host, const std::function<bool(bool)>& apply = nullptr);

} // namespace torvel::ConfigInstaller
