#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <string>
#include <string_view>

// Kimi's "config.toml" holds one [[hooks]] table per hook; the app's tables are edited line by
// line so that the user's other lines keep their text.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view kimiLegacyMarker = "# [Torvel] commented out legacy scalar hooks to avoid TOML conflict";

// The text without the app's [[hooks]] tables (no final line feed).
std::string removeKimiHooks(std::string_view text);
// The text with the app's tables for the row's events at its end; a top-level `hooks =` that
// would clash with them is commented out under the marker line.
std::string kimiHooksDocument(std::string_view text, const CLIConfig& cli, std::string_view bridge);
// The uninstalled text: the app's tables gone, the marker lines dropped and the lines they
// marked restored; other "#" lines stay.
std::string kimiUninstalledDocument(std::string_view text);
bool installKimiHooks(const CLIConfig& cli, const InstallerHost& host);
bool contentsContainsKimiHook(std::string_view text, std::string_view event);
bool isKimiHooksInstalled(const CLIConfig& cli, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
