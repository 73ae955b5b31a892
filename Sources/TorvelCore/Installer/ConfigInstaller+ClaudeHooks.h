#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/OrderedJSON.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Claude-format hook tables: the app's matcher groups in Claude Code's settings, and the
// recognition and removal of the app's elements that every JSON dialect shares.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view claudeHookCommand = "~/.torvel/torvel-hook.sh";

// One element of an event array holds a command of the app's (in its "hooks" objects, or its
// own "command" or "bash" when it has no "hooks" array of objects).
bool containsOurHook(const OrderedJSON& element);
// An element of the app's still carries an "async" key in one of its hook objects.
bool hasStaleAsyncKey(const OrderedJSON& hooks);
// The table without the app's elements; events left empty disappear.
OrderedJSON removeManagedHookEntries(const OrderedJSON& hooks);

bool versionAtLeast(std::string_view installed, std::string_view required);
std::vector<CLIConfig::Event> compatibleEvents(const CLIConfig& cli, const std::optional<std::string>& installedVersion);
// The events to write for a row: the version-gated ones only when the installed Claude Code has them.
std::vector<CLIConfig::Event> eventsToWrite(const CLIConfig& cli, const InstallerHost& host);

// The app's matcher group for one event.
OrderedJSON claudeMatcherGroup(const CLIConfig::Event& event);

// True when the file holds the app's current entries afterwards; false when it could not be
// read as a JSON object or not written (the file is then unchanged).
bool installClaudeHooks(const CLIConfig& cli, const InstallerHost& host,
                        const std::optional<std::vector<CLIConfig::Event>>& events = std::nullopt);
// Entries of the app's are present in the row's file.
bool claudeHooksRemovable(const CLIConfig& cli, const InstallerHost& host);

} // namespace torvel::ConfigInstaller
