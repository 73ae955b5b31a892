#include "TorvelCore/Installer/ConfigInstaller+Install.h"

#include "TorvelCore/Codex/CodexHooksFeature.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+Hermes.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Installer/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/ConfigInstaller+ZCode.h"
#include "TorvelCore/Installer/InstallerFiles.h"

namespace torvel::ConfigInstaller {

namespace {

bool rowEnabled(const CLIConfig& cli, const InstallerHost& host) { return hooksEnabled(cli.source, host); }

// Agents that load a plugin file instead of hook entries; installed after the rows.
bool isPluginRow(const CLIConfig& cli) { return cli.source == "pi" || cli.source == "omp" || cli.source == "openclaw"; }

bool installPiVariant(std::string_view source, const InstallerHost& host) {
    if (source == "omp") return installPiExtension(ompAgentDir(host), ompExtensionPath(host), "torvel-omp.ts", host);
    return installPiExtension(piAgentDir(host), piExtensionPath(host), "torvel-pi.ts", host);
}

std::string presencePath(const CLIConfig& cli, const InstallerHost& host) {
    if (cli.format == HookFormat::copilot && cli.source == "copilot") return host.homeDir + "/.copilot";
    if (cli.source == "pi") return piAgentDir(host);
    if (cli.source == "omp") return ompAgentDir(host);
    if (cli.format == HookFormat::zcode && cli.source == "zcode") return host.homeDir + "/.zcode";
    return InstallerFiles::folderOf(cli.fullPath(host.homeDir));
}

bool installRow(const CLIConfig& cli, const InstallerHost& host) {
    if (cli.source == "cowork" || isPluginRow(cli)) return true;
    if (cli.source == "claude" && cli.everyProfile) {
        return installClaudeHooksInAllDirs(host, claudeHookDirs(host), std::nullopt, torvelDir(host), true).empty();
    }
    if (cli.source == "claude") return installClaudeHooks(cli, host);
    if (cli.format == HookFormat::zcode) return installZcodeHooks(cli, host);
    if (cli.source == "traecli") return isTraecliHooksInstalled(host) || installTraecliHooks(host);
    if (cli.format == HookFormat::hermes) return isHermesHooksInstalled(cli, host) || installHermesHooks(cli, host);
    if (!isHooksInstalled(cli, host) && shouldPreservePartialHooks(cli, host)) return true;
    return installExternalHooks(cli, host);
}

} // namespace

std::mutex& installerLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

bool install(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    bool result = true;
    InstallerFiles::createDirectories(torvelDir(host));
    installHookScript(host);
    installBridgeBinary(host);
    for (const CLIConfig& cli : allCLIs(host)) {
        if (!rowEnabled(cli, host)) continue;
        result = installRow(cli, host) && result;
    }
    if (isEnabled("codex", host) && InstallerFiles::isDirectory(codexHome(host))) {
        (void)CodexPermissionRules::repairOwnedOrphanMCPRules(codexHome(host));
        result = enableCodexHooksConfig(host, codexHome(host) + "/config.toml") && result;
    }
    if (isEnabled("opencode", host)) result = installOpencodePlugin(host) && result;
    if (isEnabled("pi", host)) result = installPiVariant("pi", host) && result;
    if (isEnabled("omp", host)) result = installPiVariant("omp", host) && result;
    if (isEnabled("openclaw", host)) result = installOpenclawPlugin(host) && result;
    return result;
}

std::vector<std::string> verifyAndRepair(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    const std::vector<CLIConfig> rows = allCLIs(host);
    bool anyEnabled = false;
    for (const CLIConfig& cli : rows) anyEnabled = anyEnabled || (cli.source != "cowork" && rowEnabled(cli, host));
    if (!anyEnabled && !isEnabled("opencode", host)) return {};

    installBridgeBinary(host);
    installHookScript(host);
    std::vector<std::string> repaired;
    for (const CLIConfig& cli : rows) {
        if (cli.source == "cowork" || !rowEnabled(cli, host)) continue;
        if (cli.source == "pi" || cli.source == "omp") {
            const std::string extension = cli.source == "pi" ? piExtensionPath(host) : ompExtensionPath(host);
            if (!InstallerFiles::exists(presencePath(cli, host)) || isPiExtensionInstalled(extension)) continue;
            if (installPiVariant(cli.source, host)) repaired.push_back(cli.name);
            continue;
        }
        if (cli.source == "openclaw") continue;
        if (cli.everyProfile) {
            if (!repairClaudeHooksInAllDirs(host, claudeHookDirs(host), torvelDir(host)).empty()) repaired.push_back(cli.name);
            continue;
        }
        if (!InstallerFiles::exists(presencePath(cli, host))) continue;
        if (cli.source == "codex") {
            const std::string config = codexHome(host) + "/config.toml";
            const bool before = codexConnectionInstalled(cli, host, config);
            if (!isHooksInstalled(cli, host) && !shouldPreservePartialHooks(cli, host)) (void)installExternalHooks(cli, host);
            const bool featureOn = enableCodexHooksConfig(host, config);
            if (!before && featureOn && codexConnectionInstalled(cli, host, config)) repaired.push_back(cli.name);
            continue;
        }
        if (cli.source == "traecli") {
            if (!isTraecliHooksInstalled(host) && installTraecliHooks(host)) repaired.push_back(cli.name);
            continue;
        }
        if (cli.format == HookFormat::hermes) {
            if (!isHermesHooksInstalled(cli, host) && installHermesHooks(cli, host)) repaired.push_back(cli.name);
            continue;
        }
        if (cli.format == HookFormat::zcode) {
            if (!isZcodeHooksInstalled(cli, host) && installZcodeHooks(cli, host)) repaired.push_back(cli.name);
            continue;
        }
        if (isHooksInstalled(cli, host) || shouldPreservePartialHooks(cli, host)) continue;
        if (cli.source == "claude") {
            if (installClaudeHooks(cli, host)) repaired.push_back(cli.name);
        } else if (installExternalHooks(cli, host) && isHooksInstalled(cli, host)) {
            repaired.push_back(cli.name);
        }
    }
    if (isEnabled("codex", host) && InstallerFiles::isDirectory(codexHome(host))) {
        (void)CodexPermissionRules::repairOwnedOrphanMCPRules(codexHome(host));
    }
    if (isEnabled("opencode", host) && InstallerFiles::exists(opencodeDir(host)) && !isOpencodePluginInstalled(host) &&
        installOpencodePlugin(host)) {
        repaired.push_back("OpenCode");
    }
    return repaired;
}

bool isInstalled(std::string_view source, const InstallerHost& host) {
    if (source == "claude") return claudeHooksInstalledInAllDirs(host, claudeHookDirs(host));
    if (source == "traecli") return isTraecliHooksInstalled(host);
    if (source == "opencode") return isOpencodePluginInstalled(host);
    if (source == "pi") return isPiExtensionInstalled(piExtensionPath(host));
    if (source == "omp") return isPiExtensionInstalled(ompExtensionPath(host));
    if (source == "openclaw") return isOpenclawPluginInstalled(openclawPluginDir(host));
    for (const CLIConfig& cli : allCLIs(host)) {
        if (cli.source != source) continue;
        if (cli.format == HookFormat::hermes) return isHermesHooksInstalled(cli, host);
        if (cli.format == HookFormat::zcode) return isZcodeHooksInstalled(cli, host);
        if (source == "codex") return codexConnectionInstalled(cli, host, codexHome(host) + "/config.toml");
        return isHooksInstalled(cli, host);
    }
    return false;
}

} // namespace torvel::ConfigInstaller
