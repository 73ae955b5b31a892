#pragma once

#include "TorvelCore/Installer/CustomCLIConfig.h"
#include "TorvelCore/Installer/CustomCLIFailure.h"
#include "TorvelCore/Installer/HookFormat.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The user's own agents as stored in the settings.
namespace torvel::ConfigInstaller {

// The stored record, or why it was refused (the trimmed, lower-cased source goes into the
// built-in sentence). A record of the same source is replaced in place.
std::variant<CustomCLIConfig, CustomCLIFailure> addCustomCLI(std::string_view name, std::string_view source,
                                                             std::string_view configPath, HookFormat format,
                                                             std::string_view configKey, const InstallerHost& host);
bool removeCustomCLI(std::string_view source, const InstallerHost& host);
std::vector<std::string> builtInCLINames(const InstallerHost& host);
// "$CODEX_HOME/" (the text itself) when the variable holds more than white space, else "~/.codex/".
std::string displayCodexPath(std::string_view filename, const InstallerHost& host);
// Moves at every save, so caches derived from custom agents know when to drop.
std::uint64_t customCLIsGeneration();

} // namespace torvel::ConfigInstaller
