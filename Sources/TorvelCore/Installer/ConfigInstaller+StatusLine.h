#pragma once

#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/OrderedJSON.h"
#include "TorvelCore/Installer/StatusLineInstallFailure.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Claude Code's status line pointed at the bridge, which runs the user's own line after it; the
// user's earlier entry waits in a stash file so that turning the bridge off puts it back.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view statusLineOwnershipToken = "/.torvel/torvel-bridge --statusline";
inline constexpr std::string_view plainStatusLineCommand = "~/.torvel/torvel-bridge --statusline";

std::string chainedStatusLineCommand(std::string_view userCommand);
// The user's command inside a chained bridge line; none for the plain line or another command.
std::optional<std::string> userCommandInChainedLine(std::string_view command);
OrderedJSON refreshInterval(const OrderedJSON* earlier);
std::string statusLineStashPath(const std::string& configDir, const InstallerHost& host);

std::vector<StatusLineInstallFailure> installStatusLine(const std::string& dir, const InstallerHost& host);
std::vector<StatusLineInstallFailure> uninstallStatusLine(const std::string& dir, const InstallerHost& host);
std::vector<StatusLineInstallFailure> installStatusLineBridge(const std::vector<std::string>& dirs, const InstallerHost& host);
std::vector<StatusLineInstallFailure> uninstallStatusLineBridge(const std::vector<std::string>& dirs, const InstallerHost& host);
std::vector<StatusLineInstallFailure> chainNewStatusLineDirs(const std::vector<std::string>& dirs, const InstallerHost& host);
std::vector<std::string> dirsWithoutStatusLine(const std::vector<std::string>& dirs, const InstallerHost& host);
std::vector<std::string> stashedStatusLineDirs(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
