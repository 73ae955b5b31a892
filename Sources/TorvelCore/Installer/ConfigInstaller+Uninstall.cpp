#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"

#include "TorvelCore/Codex/CodexHooksFeature.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/ConfigInstaller+Cline.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+Hermes.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+Kimi.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"
#include "TorvelCore/Installer/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/ConfigInstaller+ZCode.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ConfigInstaller {

namespace {

bool rowHoldsOurEntries(const CLIConfig& cli, const InstallerHost& host) {
    switch (cli.format) {
    case HookFormat::none: return false;
    case HookFormat::hermes: return isHermesHooksInstalled(cli, host);
    case HookFormat::traecli:
        if (cli.source == "traecli") return isTraecliHooksInstalled(host);
        return claudeHooksRemovable(cli, host);
    case HookFormat::zcode: return isZcodeHooksInstalled(cli, host);
    case HookFormat::cline: {
        const std::string folder = cli.fullPath(host.homeDir);
        return std::any_of(cli.events.begin(), cli.events.end(), [&](const CLIConfig::Event& event) {
            const std::optional<std::string> text = InstallerFiles::readText(folder + "/" + event.name);
            return text && Text::contains(*text, clineHookMarker);
        });
    }
    case HookFormat::kimi: {
        const std::optional<std::string> text = InstallerFiles::readText(cli.fullPath(host.homeDir));
        if (!text) return false;
        std::vector<std::string> lines = Text::split(*text, '\n', false);
        while (!lines.empty() && Text::trimmedSpacesAndTabs(lines.back()).empty()) lines.pop_back();
        return removeKimiHooks(*text) != Text::join(lines, "\n");
    }
    default: return claudeHooksRemovable(cli, host);
    }
}

} // namespace

std::vector<UninstallFailure> uninstallEnabledCLIs(const std::vector<CLIConfig>& clis, const InstallerHost& host,
                                                   const std::vector<std::string>& claudeDirs,
                                                   const std::string& claudeRecordDirectory) {
    std::vector<UninstallFailure> failures;
    for (const CLIConfig& cli : clis) {
        if (cli.everyProfile) {
            for (UninstallFailure& failure : uninstallClaudeHooksInAllDirs(host, claudeDirs, claudeRecordDirectory)) {
                failures.push_back(std::move(failure));
            }
            continue;
        }
        if (!hooksEnabled(cli.source, host)) continue;
        if (cli.format == HookFormat::hermes) {
            uninstallHermesHooks(cli, host);
            continue;
        }
        if (cli.source == "cowork") continue;
        if (cli.source == "openclaw") {
            uninstallOpenclawPlugin(openclawPluginDir(host), openclawConfigPath(host));
            continue;
        }
        if (cli.source == "traecli") {
            uninstallTraecliHooks(host);
            continue;
        }
        if (cli.format == HookFormat::zcode) {
            uninstallZcodeHooks(cli, host);
            continue;
        }
        if (cli.source == "pi") {
            uninstallPiExtension(piExtensionPath(host));
            continue;
        }
        if (cli.source == "omp") {
            uninstallPiExtension(ompExtensionPath(host));
            continue;
        }
        if (std::optional<UninstallFailure> failure = uninstallHooks(cli, host)) failures.push_back(std::move(*failure));
    }
    return failures;
}

bool anyEntryCallsTheBridge(const InstallerHost& host) {
    for (const CLIConfig& cli : allCLIs(host)) {
        if (cli.everyProfile) {
            if (claudeHooksRemovableInAnyDir(host, claudeHookDirs(host), torvelDir(host))) return true;
            continue;
        }
        if (rowHoldsOurEntries(cli, host)) return true;
    }
    return false;
}

std::vector<UninstallFailure> uninstall(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    const std::vector<CLIConfig> clis = allCLIs(host);
    std::vector<UninstallFailure> failures = uninstallEnabledCLIs(clis, host, claudeHookDirs(host), torvelDir(host));
    const bool claudeHooksRemain = !failures.empty() || anyEntryCallsTheBridge(host);
    if (isEnabled("opencode", host)) uninstallOpencodePlugin(host);
    (void)revertCodexHooksFeature(host);
    bool statusLineRemains = false;
    for (const StatusLineInstallFailure& failure : uninstallStatusLineBridge(claudeHookDirs(host), host)) {
        if (failure.kind == StatusLineInstallFailure::Kind::addedEmptyStatusLine) continue;
        statusLineRemains = true;
        failures.push_back({"Claude Code", failure.kind == StatusLineInstallFailure::Kind::unparseable
                                               ? failure.dir + "/settings.json is not valid JSON, so Skerrow left it alone; its "
                                                               "status-line entry is still there. Fix the syntax and uninstall again."
                                               : failure.dir + "/settings.json could not be written, so Skerrow's status-line "
                                                               "entry is still in it. Check the file's permissions and uninstall again."});
    }
    if (host.defaults) host.defaults->set(false, "usageBridgeEnabled");
    // Entries that stay (a file we could not edit, an agent switched off) still run our programs.
    if (!claudeHooksRemain) InstallerFiles::removeItem(hookScriptPath(host));
    if (!claudeHooksRemain && !statusLineRemains) InstallerFiles::removeItem(bridgePath(host));
    if (host.defaults) {
        for (const CLIConfig& cli : clis) host.defaults->set(false, std::string(enabledKeyPrefix) + cli.source);
        host.defaults->set(false, "cli_enabled_opencode");
        host.defaults->set(false, "cli_enabled_claudechat");
        host.defaults->set(false, claudeHooksEnabledKey);
    }
    std::stable_sort(failures.begin(), failures.end());
    return failures;
}

} // namespace torvel::ConfigInstaller
