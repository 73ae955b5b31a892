#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace torvel {

// The facts of this machine that the installer reads besides the files under `homeDir`, injected
// so that every operation can run on a temporary home folder.
struct InstallerHost {
    std::string homeDir;  // without a final "/"
    std::optional<std::string> codexHomeVariable;   // CODEX_HOME as set, untrimmed
    std::function<std::string()> claudeConfigDir;   // the primary Claude Code configuration folder
    std::shared_ptr<UserDefaults> defaults;
    // The installed Claude Code's version text; none when it cannot be found out.
    std::function<std::optional<std::string>()> claudeVersion;
    // The built bridge that gets copied into the app folder; none when the app ships without one.
    std::optional<std::string> bundledBridgePath;
    // The folder holding the plugin files copied into agents' folders.
    std::optional<std::string> pluginResourceDir;
    bool claudeDesktopInstalled = false;
    int processId = 0;

    // This process's home folder, environment, settings and Claude Code folder.
    static InstallerHost current(std::optional<std::string> bundledBridgePath, std::optional<std::string> pluginResourceDir);
};

} // namespace torvel
