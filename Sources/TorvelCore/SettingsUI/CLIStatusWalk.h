#pragma once

#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Every agent's hook install status for the settings window. This walk reads each source at once,
// on the calling thread, so a walk is never in flight when another starts and a promise of a
// fresh walk has nothing to hold back.
namespace torvel::CLIStatusWalk {

using Read = std::function<bool(const std::string& source)>;

inline constexpr std::string_view snapshotKey = "cliInstalledSnapshot";
inline constexpr std::string_view removableHooksKey = "claude:removableHooks";

void promiseFreshWalk();
// The status of each source; the result is stored under "cliInstalledSnapshot" when it differs
// from what is stored there.
std::map<std::string, bool> refreshed(bool force, bool promisedAlready, UserDefaults& defaults,
                                      const std::vector<std::string>& sources, const Read& read);

// Every built-in and custom agent but Cowork, then OpenCode and Claude Code's removable hooks.
std::vector<std::string> shippedSources(const InstallerHost& host);
Read shippedRead(const InstallerHost& host);

// The stored snapshot; empty when there is none or it is not a dictionary of flags.
std::map<std::string, bool> storedSnapshot(const UserDefaults& defaults);

} // namespace torvel::CLIStatusWalk
