#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

// Writing and checking the app's hook entries in the agents' configurations. Every member reads
// and writes files: never on the main thread.
struct HookInstaller {
    // Installs the hook entries of every enabled agent; true only when everything was installed.
    std::function<bool()> install;
    // Rewrites damaged hook entries; gives the names of the agents it repaired.
    std::function<std::vector<std::string>(std::shared_ptr<UserDefaults> defaults)> verifyAndRepair;
    // Chains the usage status line into every Claude configuration folder that lacks it; gives
    // the failures.
    std::function<std::vector<std::string>(const std::vector<std::string>& dirs, const std::string& homeDir)>
        chainNewStatusLineDirs;

    // Until the installer exists nothing is installed, so installing reports failure, nothing is
    // repaired and every folder stays unchained.
    static HookInstaller standIn();
};

} // namespace torvel
