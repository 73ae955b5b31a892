#pragma once

#include "TorvelCore/AccountUsage/Readers/ClaudeTrafficGate.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The layers of Claude Code's traffic setting that are the same for every configuration folder:
// the app's environment, the settings of the folder the usage asks run in, the asks' own
// "--settings" text, and the machine's managed settings files. Pure but for the reads it makes
// through the two functions; any thread.
namespace torvel::ClaudeTrafficSettings {

inline constexpr std::string_view managedSettingsFile = "/etc/claude-code/managed-settings.json";
inline constexpr std::string_view managedSettingsFolder = "/etc/claude-code/managed-settings.d";

using Environment = std::map<std::string, std::string>;
// A folder's entry names, or none when it cannot be listed.
using ListDirectory = std::function<std::optional<std::vector<std::string>>(const std::string& path)>;

// The managed files in Claude Code's reading order: the main file, then the folder's ".json"
// entries (not hidden ones) by name.
std::vector<std::string> managedFilePaths(const ListDirectory& listDirectory);

// The inline settings after the first "--settings"; undefined without one or with nothing after it.
ClaudeTrafficGate::Layer flagLayer(const std::vector<std::string>& arguments);

// `askArguments` are the usage ask's own command line. Managed preferences do not exist on this
// platform, so `mdm` stays undefined.
ClaudeTrafficGate::MachineLayers machineLayers(const Environment& environment, const std::string& askDirectory,
                                               const std::vector<std::string>& askArguments,
                                               const ClaudeTrafficGate::ReadFile& readFile,
                                               const ListDirectory& listDirectory);

// The folder listing, none on any error.
std::optional<std::vector<std::string>> listDirectory(const std::string& path);

} // namespace torvel::ClaudeTrafficSettings
