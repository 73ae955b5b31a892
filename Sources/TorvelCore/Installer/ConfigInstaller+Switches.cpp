#include "TorvelCore/Installer/ConfigInstaller+Switches.h"

#include "TorvelCore/Codex/CodexHooksFeature.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Hermes.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+ZCode.h"

namespace torvel::ConfigInstaller {

namespace {

void store(const InstallerHost& host, std::string_view key, bool value) {
    if (host.defaults) host.defaults->set(value, key);
}

std::optional<CLIConfig> rowFor(std::string_view source, const InstallerHost& host) {
    for (CLIConfig& cli : allCLIs(host)) {
        if (cli.source == source) return std::move(cli);
    }
    return std::nullopt;
}

// The file work of a Claude hooks switch; the caller holds the installer lock.
bool applyClaudeHooks(bool enabled, const InstallerHost& host) {
    const std::optional<CLIConfig> claude = builtInClaudeCLI(host);
    if (!claude) return false;
    if (enabled) {
        installHookScript(host);
        installBridgeBinary(host);
        if (claude->everyProfile) return installClaudeHooksInAllDirs(host, claudeHookDirs(host), std::nullopt, torvelDir(host)).empty();
        return installClaudeHooks(*claude, host);
    }
    const bool removed = claude->everyProfile ? uninstallClaudeHooksInAllDirs(host, claudeHookDirs(host), torvelDir(host)).empty()
                                              : !uninstallHooks(*claude, host);
    removeEmptyCreatedFolders(host);
    return removed;
}

bool turnOn(std::string_view source, const InstallerHost& host) {
    installHookScript(host);
    installBridgeBinary(host);
    if (source == "opencode") return installOpencodePlugin(host);
    if (source == "pi") return installPiExtension(piAgentDir(host), piExtensionPath(host), "torvel-pi.ts", host);
    if (source == "omp") return installPiExtension(ompAgentDir(host), ompExtensionPath(host), "torvel-omp.ts", host);
    if (source == "openclaw") return installOpenclawPlugin(host);
    const std::optional<CLIConfig> cli = rowFor(source, host);
    if (!cli || cli->format == HookFormat::none) return false;
    if (cli->format == HookFormat::hermes) return installHermesHooks(*cli, host) && isHermesHooksInstalled(*cli, host);
    if (cli->source == "traecli") return installTraecliHooks(host) && isTraecliHooksInstalled(host);
    if (cli->format == HookFormat::zcode) return installZcodeHooks(*cli, host) && isZcodeHooksInstalled(*cli, host);
    if (cli->source == "codex") {
        const bool hooks = installExternalHooks(*cli, host);
        const std::string config = codexHome(host) + "/config.toml";
        const bool feature = !enableCodexHooksConfig(host, config);
        return hooks && feature && codexConnectionInstalled(*cli, host, config);
    }
    return installExternalHooks(*cli, host) && isHooksInstalled(*cli, host);
}

bool turnOff(std::string_view source, const InstallerHost& host) {
    if (source == "opencode") {
        uninstallOpencodePlugin(host);
        return true;
    }
    if (source == "openclaw") {
        uninstallOpenclawPlugin(openclawPluginDir(host), openclawConfigPath(host), host);
        return true;
    }
    if (source == "pi") {
        uninstallPiExtension(piExtensionPath(host));
        return true;
    }
    if (source == "omp") {
        uninstallPiExtension(ompExtensionPath(host));
        return true;
    }
    const std::optional<CLIConfig> cli = rowFor(source, host);
    if (!cli || cli->format == HookFormat::none) return true;
    if (cli->format == HookFormat::hermes) {
        uninstallHermesHooks(*cli, host);
        return true;
    }
    if (cli->source == "traecli") {
        uninstallTraecliHooks(host);
        return true;
    }
    if (cli->format == HookFormat::zcode) {
        uninstallZcodeHooks(*cli, host);
        return true;
    }
    return !uninstallHooks(*cli, host);
}

} // namespace

bool setEnabled(std::string_view source, bool enabled, const InstallerHost& host) {
    if (source == "claude") {
        store(host, "cli_enabled_claude", enabled);
        return setClaudeHooksEnabled(enabled, host);
    }
    store(host, std::string(enabledKeyPrefix) + std::string(source), enabled);
    if (source == "cowork" || source == "claudechat") return true;
    const std::lock_guard<std::mutex> guard(installerLock());
    if (enabled) return turnOn(source, host);
    const bool removed = turnOff(source, host);
    removeEmptyCreatedFolders(host);
    return removed;
}

bool claudeAppEnabled(const InstallerHost& host) { return isEnabled("cowork", host) && isEnabled("claudechat", host); }

void setClaudeAppEnabled(bool enabled, const InstallerHost& host) {
    store(host, "cli_enabled_cowork", enabled);
    store(host, "cli_enabled_claudechat", enabled);
}

void setClaudeSessionsEnabled(bool enabled, const InstallerHost& host) {
    if (host.defaults && !host.defaults->objectForKey(claudeHooksEnabledKey)) {
        store(host, claudeHooksEnabledKey, hooksEnabled("claude", host));
    }
    store(host, "cli_enabled_claude", enabled);
}

bool setClaudeHooksEnabled(bool enabled, const InstallerHost& host, const std::function<bool(bool)>& apply) {
    store(host, claudeHooksEnabledKey, enabled);
    if (apply) return apply(enabled);
    const std::lock_guard<std::mutex> guard(installerLock());
    return applyClaudeHooks(enabled, host);
}

} // namespace torvel::ConfigInstaller
