/*
 * Fills an InstallerHost from the running process, storing the Claude folder and version as
 * functions so that their lookups run when called.
 */
#include "TorvelCore/Installer/InstallerHost.h"

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ClaudeVersionDetector.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <unistd.h>

#include <cstdlib>

namespace torvel {

InstallerHost InstallerHost::current(std::optional<std::string> bundledBridgePath, PluginSourceReader pluginSource) {
    InstallerHost host;
    host.homeDir = TorvelHome::current().path;
    while (host.homeDir.size() > 1 && host.homeDir.back() == '/') host.homeDir.pop_back();
    // An unset variable leaves the optional empty, so it stays distinct from one set to an empty
    // value.
    if (const char* codex = std::getenv("CODEX_HOME")) host.codexHomeVariable = codex;
    host.claudeConfigDir = [] { return ClaudeConfigPaths::configDir(); };
    host.defaults = SettingsStore::defaults();
    // The closure copies this string because it can outlive both this call and the local `host`.
    const std::string home = host.homeDir;
    host.claudeVersion = [home] { return ClaudeVersionDetector::detect(home); };
    host.bundledBridgePath = std::move(bundledBridgePath);
    host.pluginSource = std::move(pluginSource);
    host.processId = static_cast<int>(::getpid());
    return host;
}

} // namespace torvel
