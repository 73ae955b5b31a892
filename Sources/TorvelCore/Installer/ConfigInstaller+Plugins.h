#pragma once

#include "TorvelCore/Installer/InstallerHost.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The agents that load extension code instead of running hook commands: the plugin files the app
// copies into their folders, and the registrations some of them need.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view opencodePluginMarker = "Torvel OpenCode plugin";
inline constexpr std::string_view opencodePluginVersionLine = "// version: v8";
inline constexpr std::string_view piExtensionMarker = "Torvel pi extension";
inline constexpr std::string_view piExtensionVersionLine = "// version: v7";
inline constexpr std::string_view openclawPluginMarker = "Torvel OpenClaw plugin";
inline constexpr std::string_view openclawPluginVersionLine = "// version: v5";

std::string opencodePluginPath(const InstallerHost& host);
// The configuration the plugin is registered in: "opencode.jsonc" when it exists, else "opencode.json".
std::string opencodeConfigPath(const InstallerHost& host);
std::string openclawPluginDir(const InstallerHost& host);
std::string openclawConfigPath(const InstallerHost& host);

// The configuration text with `pluginRef` as the last element of its "plugin" array and no other
// element of the app's. None when the text is not an object or its "plugin" is not an array.
std::optional<std::string> mergeOpencodePluginRef(const std::optional<std::string>& originalContents,
                                                  std::string_view pluginRef, std::string_view ourPluginPathSegment);
// The text without the app's elements of "plugin" (the key goes when nothing else is left). None
// when there is nothing of the app's or the text cannot be edited.
std::optional<std::string> removeOpencodePluginRef(const std::optional<std::string>& originalContents,
                                                   std::string_view ourPluginPathSegment);
// "<path>.torvel.bak.<UTC stamp>", written only when the folder holds no backup of the file yet.
void backupOpencodeConfig(const std::string& path, std::string_view original, std::time_t now);

// True when OpenCode is not set up here, or its plugin and reference are in place.
bool installOpencodePlugin(const InstallerHost& host);
bool isOpencodePluginInstalled(const InstallerHost& host);
// Removes the plugin file when it is the app's, and the app's references.
void uninstallOpencodePlugin(const InstallerHost& host);

// `resourceName` is "torvel-pi.ts" or "torvel-omp.ts". True when the agent folder is missing.
bool installPiExtension(const std::string& agentDir, const std::string& extensionPath, std::string_view resourceName,
                        const InstallerHost& host);
bool isPiExtensionInstalled(const std::string& extensionPath);
void uninstallPiExtension(const std::string& extensionPath);

// True when OpenClaw is not set up here, or its plugin folder and registration are in place.
bool installOpenclawPlugin(const InstallerHost& host);
// The plugin's folder in "plugins.load.paths" and its entry, enabled and with the conversation
// access its hooks need, in "plugins.entries.torvel"; the rest of the file stays as it was.
bool registerOpenclawPlugin(const std::string& pluginDir, const std::string& configPath, const InstallerHost& host);
bool isOpenclawPluginInstalled(const std::string& pluginDir);
// Takes back what the registration added: the folder's path, the app's entry, the members left
// empty without them, and the file when the registration made it and nothing else is in it.
void uninstallOpenclawPlugin(const std::string& pluginDir, const std::string& configPath, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
