#pragma once

#include "TorvelCore/Installer/CustomCLIConfig.h"
#include "TorvelCore/Installer/CustomCLIFailure.h"
#include "TorvelCore/Installer/HookFormat.h"
#include "TorvelCore/Installer/InstallFailure.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/UninstallFailure.h"
#include "TorvelCore/SettingsUI/AgentsPresence.h"
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

// The hook files work the settings window starts, and the reads after it. Every member but
// `host` and `walkStatuses` reads or writes other programs' files: called off the main thread only.
struct AgentHookWrites {
    // The home folder, settings and Claude Code folder the writes use.
    std::function<InstallerHost()> host;
    // Stores the agent's switch, then installs or removes what it needs; true when that worked.
    std::function<bool(const std::string& source, bool enabled)> setEnabled;
    std::function<bool(const std::string& source)> isInstalled;
    // Claude Code's hooks in every one of its configuration folders.
    std::function<bool(bool enabled)> setClaudeHooksEnabled;
    std::function<bool()> claudeHooksRemovable;
    // Each agent's install status, as the Agents page shows it: called on the main thread, which
    // `done` runs on too. After a change no walk begun before it answers.
    std::function<void(bool afterAChange, CLIStatusWalk::Done done)> walkStatuses;
    std::function<std::vector<InstallFailure>()> reinstall;
    std::function<std::vector<UninstallFailure>()> uninstall;
    // The user's custom agents as stored; a settings read only.
    std::function<std::vector<CustomCLIConfig>()> customCLIConfigs;
    // Checks and stores one custom agent (the texts as typed; the installer trims them).
    std::function<std::variant<CustomCLIConfig, CustomCLIFailure>(const std::string& name, const std::string& source,
                                                                  const std::string& configPath, HookFormat format,
                                                                  const std::string& configKey)>
        addCustomCLI;
    std::function<bool(const std::string& source)> removeCustomCLI;

    // Over the app's installer, the bridge beside the app and this user's files.
    static AgentHookWrites live();
    // The process's install-status walk, over the event loop and the thread pool.
    static CLIStatusWalk& statusWalk();
};

} // namespace torvel
