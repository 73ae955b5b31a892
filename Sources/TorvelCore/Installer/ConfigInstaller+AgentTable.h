#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/CustomCLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Support/Bytes.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The agents whose hooks the app manages, where each keeps its configuration, and whether each
// is present and switched on.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view customCLIConfigsKey = "custom_cli_configs_v1";
inline constexpr std::string_view enabledKeyPrefix = "cli_enabled_";
inline constexpr std::string_view claudeHooksEnabledKey = "cli_hooks_enabled_claude";
inline constexpr std::array<std::string_view, 2> claudeAppSources{"cowork", "claudechat"};
inline constexpr std::array<std::string_view, 7> zcodeAllowedEvents{
    "SessionStart", "UserPromptSubmit", "PreToolUse", "PermissionRequest", "PostToolUse", "PostToolUseFailure", "Stop"};

// The 28 built-in rows, in table order.
std::vector<CLIConfig> builtInCLIs(const InstallerHost& host);
std::optional<CLIConfig> builtInClaudeCLI(const InstallerHost& host);

// The stored custom list; an absent or undecodable value gives none.
std::vector<CustomCLIConfig> decodeCustomCLIConfigs(const std::optional<Bytes>& stored);
std::vector<CustomCLIConfig> customCLIConfigs(const InstallerHost& host);
// One row per stored record whose format names a dialect, in stored order.
std::vector<CLIConfig> customCLIsFrom(const std::vector<CustomCLIConfig>& records);
std::vector<CLIConfig> customCLIs(const InstallerHost& host);
// The built-in rows followed by the custom ones: the rows every installer walks.
std::vector<CLIConfig> allCLIs(const InstallerHost& host);
std::vector<CLIConfig::Event> eventsForCustomFormat(HookFormat format);

// CODEX_HOME trimmed, "~" expanded; the home folder's ".codex" when unset or blank.
std::string codexHome(const InstallerHost& host);
// ".kimi-code" when it exists, else ".kimi" when it exists, else ".kimi-code".
std::string kimiHome(const InstallerHost& host);
bool kimiPresenceDetected(const InstallerHost& host);

bool cliExists(std::string_view source, const InstallerHost& host);
// The stored switch when there is one, else the per-source default (detected built-in agents on,
// Codex, Cline and custom agents off).
bool isEnabled(std::string_view source, const InstallerHost& host,
               const std::function<bool(std::string_view)>& detected = nullptr);
// Claude Code's hooks switch: "cli_hooks_enabled_claude" when stored, else its general switch.
bool hooksEnabled(std::string_view source, const InstallerHost& host);

// Fixed locations under the home folder.
std::string torvelDir(const InstallerHost& host);
std::string bridgePath(const InstallerHost& host);
std::string hookScriptPath(const InstallerHost& host);
std::string bridgeCommand(const InstallerHost& host);
std::string piAgentDir(const InstallerHost& host);
std::string piExtensionPath(const InstallerHost& host);
std::string ompAgentDir(const InstallerHost& host);
std::string ompExtensionPath(const InstallerHost& host);
std::string openclawDir(const InstallerHost& host);
std::string opencodeDir(const InstallerHost& host);
std::string traecliConfigPath(const InstallerHost& host);
std::string hermesConfigPath(const InstallerHost& host);
std::string zcodeConfigPath(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
