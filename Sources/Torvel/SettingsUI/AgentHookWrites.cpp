/*
 * Binds the settings window's hook operations to the real installer as a set of replaceable
 * functions. Most of them fetch the app's host and pass the call straight to ConfigInstaller,
 * returning its result. Status reads take another path: they go through one shared walk, which
 * gets the main executor and an off-main-thread runner.
 */
#include "Torvel/SettingsUI/AgentHookWrites.h"

#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Platform/QtMainExecutor.h"
#include "Torvel/SettingsUI/SettingsBackground.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+CustomAgents.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+Switches.h"
#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

namespace torvel {

AgentHookWrites AgentHookWrites::live() {
    AgentHookWrites writes;
    // The host is fetched when a function is called, not when live runs, so the struct keeps no
    // host of its own.
    writes.host = [] { return HookInstaller::appHost(); };
    writes.setEnabled = [](const std::string& source, bool enabled) {
        return ConfigInstaller::setEnabled(source, enabled, HookInstaller::appHost());
    };
    writes.isInstalled = [](const std::string& source) { return ConfigInstaller::isInstalled(source, HookInstaller::appHost()); };
    writes.setClaudeHooksEnabled = [](bool enabled) {
        return ConfigInstaller::setClaudeHooksEnabled(enabled, HookInstaller::appHost());
    };
    writes.claudeHooksRemovable = [] {
        // Fetched once, so the folder list, the bridge folder and the check all work from the same
        // host.
        const InstallerHost host = HookInstaller::appHost();
        return ConfigInstaller::claudeHooksRemovableInAnyDir(host, ConfigInstaller::claudeHookDirs(host),
                                                            ConfigInstaller::torvelDir(host));
    };
    writes.walkStatuses = [](bool afterAChange, CLIStatusWalk::Done done) {
        const InstallerHost host = HookInstaller::appHost();
        // The lambda captures its own copy of the host, because it may run after this function has
        // returned. The nullopt leaves the walk's optional second argument unset.
        statusWalk().refreshed(
            afterAChange, std::nullopt, host.defaults, [host] { return CLIStatusWalk::shippedSources(host); },
            CLIStatusWalk::shippedRead(host), std::move(done));
    };
    writes.reinstall = [] { return ConfigInstaller::install(HookInstaller::appHost()); };
    writes.uninstall = [] { return ConfigInstaller::uninstall(HookInstaller::appHost()); };
    writes.customCLIConfigs = [] { return ConfigInstaller::customCLIConfigs(HookInstaller::appHost()); };
    writes.addCustomCLI = [](const std::string& name, const std::string& source, const std::string& configPath,
                             HookFormat format, const std::string& configKey) {
        return ConfigInstaller::addCustomCLI(name, source, configPath, format, configKey, HookInstaller::appHost());
    };
    writes.removeCustomCLI = [](const std::string& source) {
        return ConfigInstaller::removeCustomCLI(source, HookInstaller::appHost());
    };
    return writes;
}

CLIStatusWalk& AgentHookWrites::statusWalk() {
    // One walk serves the whole process, so requests from separate AgentHookWrites values meet in
    // the same object, which can then order them against each other.
    static CLIStatusWalk walk(QtMainExecutor::shared(), runOffMainThread);
    return walk;
}

} // namespace torvel
