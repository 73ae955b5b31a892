#pragma once

#include "TorvelCore/Settings/UserDefaults.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

using PluginSourceReader = std::function<std::optional<std::string>(std::string_view name)>;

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
    // The text of a plugin file the app ships, by its resource name ("torvel-opencode.js",
    // "torvel-openclaw/index.ts"); none when the app has no such file.
    PluginSourceReader pluginSource;
    bool claudeDesktopInstalled = false;
    int processId = 0;

    // This process's home folder, environment, settings and Claude Code folder.
    static InstallerHost current(std::optional<std::string> bundledBridgePath, PluginSourceReader pluginSource);
};

} // namespace torvel
