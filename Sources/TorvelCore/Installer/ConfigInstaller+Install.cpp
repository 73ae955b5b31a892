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

// The path as the user writes it, under "~" when it is in the home folder.
std::string userPath(const std::string& path, const InstallerHost& host) {
    if (path.starts_with(host.homeDir + "/")) return "~" + path.substr(host.homeDir.size());
    return path;
}

// Claude Code's entries run the hook script; every other agent's run the bridge. Plugin agents
// speak to the socket themselves.
std::optional<std::string> programOf(const CLIConfig& cli, const InstallerHost& host) {
    if (cli.source == "cowork" || isPluginRow(cli)) return std::nullopt;
    return cli.source == "claude" ? hookScriptPath(host) : bridgePath(host);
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

std::vector<InstallFailure> install(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    std::vector<InstallFailure> failures;
    InstallerFiles::createOwnDirectories(torvelDir(host));
    const bool scriptInPlace = installHookScript(host);
    const bool bridgeInPlace = installBridgeBinary(host);
    for (const CLIConfig& cli : allCLIs(host)) {
        if (!rowEnabled(cli, host)) continue;
        if (!installRow(cli, host)) {
            failures.push_back({cli.name, cli.displayPath(), "could not be written"});
            continue;
        }
        const std::optional<std::string> program = programOf(cli, host);
        if (!program || !InstallerFiles::exists(presencePath(cli, host))) continue;
        const bool programInPlace = *program == hookScriptPath(host) ? scriptInPlace : bridgeInPlace;
        if (!programInPlace) failures.push_back({cli.name, userPath(*program, host), "could not be installed, so its hooks cannot run"});
    }
    if (isEnabled("codex", host) && InstallerFiles::isDirectory(codexHome(host))) {
        (void)CodexPermissionRules{.codexHomePath = codexHome(host)}.repairOwnedOrphanMCPRules();
        const std::string config = codexHome(host) + "/config.toml";
        if (const std::optional<CodexFeatureFailure> failure = enableCodexHooksConfig(host, config)) {
            failures.push_back({"Codex", userPath(config, host), reason(*failure)});
        }
    }
    const auto plugin = [&](bool installed, std::string name, const std::string& path) {
        if (!installed) failures.push_back({std::move(name), userPath(path, host), "could not be written"});
    };
    if (isEnabled("opencode", host)) plugin(installOpencodePlugin(host), "OpenCode", opencodePluginPath(host));
    if (isEnabled("pi", host)) plugin(installPiVariant("pi", host), "Pi", piExtensionPath(host));
    if (isEnabled("omp", host)) plugin(installPiVariant("omp", host), "Oh My Pi", ompExtensionPath(host));
    if (isEnabled("openclaw", host)) plugin(installOpenclawPlugin(host), "OpenClaw", openclawPluginDir(host));
    return failures;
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
            const bool featureOn = !enableCodexHooksConfig(host, config);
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
        (void)CodexPermissionRules{.codexHomePath = codexHome(host)}.repairOwnedOrphanMCPRules();
    }
    if (isEnabled("opencode", host) && InstallerFiles::exists(opencodeDir(host)) && !isOpencodePluginInstalled(host) &&
        installOpencodePlugin(host)) {
        repaired.push_back("OpenCode");
    }
    return repaired;
}

bool isInstalled(std::string_view source, const InstallerHost& host) {
    if (source == "claude") {
        return InstallerFiles::isExecutableFile(hookScriptPath(host)) && claudeHooksInstalledInAllDirs(host, claudeHookDirs(host));
    }
    if (source == "traecli") return isTraecliHooksInstalled(host);
    if (source == "opencode") return isOpencodePluginInstalled(host);
    if (source == "pi") return isPiExtensionInstalled(piExtensionPath(host));
    if (source == "omp") return isPiExtensionInstalled(ompExtensionPath(host));
    if (source == "openclaw") return isOpenclawPluginInstalled(openclawPluginDir(host));
    for (const CLIConfig& cli : allCLIs(host)) {
        if (cli.source != source) continue;
        if (const std::optional<std::string> program = programOf(cli, host); program && !InstallerFiles::isExecutableFile(*program)) {
            return false;
        }
        if (cli.format == HookFormat::hermes) return isHermesHooksInstalled(cli, host);
        if (cli.format == HookFormat::zcode) return isZcodeHooksInstalled(cli, host);
        if (source == "codex") return codexConnectionInstalled(cli, host, codexHome(host) + "/config.toml");
        return isHooksInstalled(cli, host);
    }
    return false;
}

} // namespace torvel::ConfigInstaller
