#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Codex runs the hooks of its "hooks.json" only while "hooks = true" stands in the [features]
// table of its "config.toml". The line is edited in place; every other line keeps its bytes. A
// file that is not TOML, or whose edit would read back with any other value changed, is left as
// it was.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view codexFeatureWrittenKey = "codex_hooks_feature_written_by_torvel";
// The user's own "hooks = false" line that the app turned on, so that uninstall can put it back.
inline constexpr std::string_view codexFeatureReplacedLineKey = "codex_hooks_feature_replaced_line_by_torvel";

struct CodexFeaturesTable {
    std::optional<std::size_t> header;
    std::vector<std::size_t> body;

    bool operator==(const CodexFeaturesTable&) const = default;
};

struct CodexHooksDocument {
    std::string text;
    bool authored = false;  // the app supplied the feature line itself
    std::optional<std::string> replacedOffLine;  // the user's "hooks = false" line that became "hooks = true"

    bool operator==(const CodexHooksDocument&) const = default;
};

// Why the feature line was not switched on; the file was left as it was.
enum class CodexFeatureFailure { unreadable, notTOML, unknownShape, unwritable };
// The end of the installer's log line after the file's path: "is not TOML; left as it was".
std::string reason(CodexFeatureFailure failure);

CodexFeaturesTable codexFeaturesTable(const std::vector<std::string>& lines);
// None when the features are written in a form edited lines cannot safely change (dotted keys or
// an inline table), so the file is left alone.
std::optional<CodexHooksDocument> codexHooksEnabledDocument(std::string_view text);
// None when the feature stands afterwards.
std::optional<CodexFeatureFailure> enableCodexHooksConfig(const InstallerHost& host, const std::string& configPath);
// The row's hooks are all present and the feature is not switched off.
bool codexConnectionInstalled(const CLIConfig& cli, const InstallerHost& host, const std::string& configPath);
// Takes back the feature line the app wrote (or restores the user's "hooks = false").
bool revertCodexHooksFeature(const InstallerHost& host);

} // namespace torvel::ConfigInstaller
