#pragma once

#include "TorvelCore/Installer/InstallFailure.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Writing and checking the app's hook entries in the agents' configurations. Every member reads
// and writes files: never on the main thread.
struct HookInstaller {
    // Installs the hook entries of every enabled agent; empty only when everything was installed,
    // else one failure per agent left without working hooks.
    std::function<std::vector<InstallFailure>()> install;
    // Rewrites wholly missing hook entries; gives the names of the agents it repaired.
    std::function<std::vector<std::string>(std::shared_ptr<UserDefaults> defaults)> verifyAndRepair;
    // Chains the usage status line into every Claude configuration folder that lacks it; gives
    // the failures.
    std::function<std::vector<std::string>(const std::vector<std::string>& dirs, const std::string& homeDir)>
        chainNewStatusLineDirs;

    // The installer over this user's home folder, copying the bridge that ships beside the app.
    static HookInstaller live();
    // What that installer works on: this user's home folder and settings, the bridge beside the app.
    static InstallerHost appHost();
    // The bridge shipped with the app: "Helpers" beside the executable's folder, the executable's
    // own folder, or the bridge's folder in the build tree.
    static std::optional<std::string> bundledBridgePath(const std::string& executableDir);
    // A plugin file compiled into the app ("torvel-opencode.js", "torvel-openclaw/index.ts").
    static std::optional<std::string> bundledPluginSource(std::string_view name);
};

} // namespace torvel
