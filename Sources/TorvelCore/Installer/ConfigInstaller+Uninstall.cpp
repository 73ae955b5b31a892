#include "TorvelCore/Installer/ConfigInstaller+Uninstall.h"

#include "TorvelCore/Codex/CodexHooksFeature.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Cline.h"
#include "TorvelCore/Installer/ConfigInstaller+CreatedPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Hermes.h"
#include "TorvelCore/Installer/ConfigInstaller+Install.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Kimi.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Installer/ConfigInstaller+StatusLine.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+ZCode.h"
#include "TorvelCore/Installer/HookId.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::ConfigInstaller {

namespace {

bool fileContains(const std::string& path, std::string_view marker) {
    const std::optional<std::string> text = InstallerFiles::readText(path);
    return text && Text::contains(*text, marker);
}

// Where the dialect's own reader cannot read the file, any mention of the app's folder may be an
// entry that runs its programs.
bool namesOurFolder(const std::string& path) {
    const InstallerFiles::TextRead read = InstallerFiles::readExisting(path);
    if (!read.exists) return false;
    if (!read.text) return true;
    return HookId::isOurs(*read.text);
}

bool jsonFileHoldsOurEntries(const std::string& path, const std::function<bool()>& readerFinds) {
    const std::optional<std::string> text = InstallerFiles::readText(path);
    if (text && parseJSONText(*text)) return readerFinds();
    return namesOurFolder(path);
}

bool rowHoldsOurEntries(const CLIConfig& cli, const InstallerHost& host) {
    const std::string path = cli.fullPath(host.homeDir);
    if (cli.source == "cowork") return false;
    if (cli.source == "pi") return fileContains(piExtensionPath(host), piExtensionMarker);
    if (cli.source == "omp") return fileContains(ompExtensionPath(host), piExtensionMarker);
    if (cli.source == "openclaw") return fileContains(openclawPluginDir(host) + "/index.ts", openclawPluginMarker);
    switch (cli.format) {
    case HookFormat::none: return false;
    // The YAML editors recognise only their exact command lines and leave a file they cannot
    // prove an edit on as it was: what still names the app's folder may still run it.
    case HookFormat::hermes: return namesOurFolder(path);
    case HookFormat::traecli:
        if (cli.source == "traecli") return namesOurFolder(traecliConfigPath(host));
        return jsonFileHoldsOurEntries(path, [&] { return claudeHooksRemovable(cli, host); });
    case HookFormat::zcode: return jsonFileHoldsOurEntries(path, [&] { return isZcodeHooksInstalled(cli, host); });
    case HookFormat::cline:
        return std::any_of(cli.events.begin(), cli.events.end(),
                           [&](const CLIConfig::Event& event) { return fileContains(path + "/" + event.name, clineHookMarker); });
    case HookFormat::kimi: {
        const std::optional<std::string> text = InstallerFiles::readText(path);
        if (!text) return false;
        std::vector<std::string> lines = Text::split(*text, '\n', false);
        while (!lines.empty() && Text::trimmedSpacesAndTabs(lines.back()).empty()) lines.pop_back();
        return removeKimiHooks(*text) != Text::join(lines, "\n");
    }
    default: return jsonFileHoldsOurEntries(path, [&] { return claudeHooksRemovable(cli, host); });
    }
}

// The OpenCode file that still holds the plugin or a reference to it, as the user writes its path.
std::optional<std::string> opencodeLeftover(const InstallerHost& host) {
    if (fileContains(opencodePluginPath(host), opencodePluginMarker)) return "~/.config/opencode/plugins/torvel.js";
    for (const char* name : {"opencode.jsonc", "opencode.json", "config.json"}) {
        if (fileContains(opencodeDir(host) + "/" + name, HookId::opencodePluginPathSegment)) return "~/.config/opencode/" + std::string(name);
    }
    return std::nullopt;
}

UninstallFailure leftoverFailure(std::string cliName, const std::string& displayPath) {
    return {std::move(cliName), displayPath + " still names Skerrow's programs in ~/.torvel, and the installer could not "
                                              "take those entries out safely. Remove them by hand and uninstall again."};
}

bool reportedFor(const std::vector<UninstallFailure>& failures, const std::string& cliName) {
    return std::any_of(failures.begin(), failures.end(), [&](const UninstallFailure& failure) { return failure.cliName == cliName; });
}

} // namespace

std::vector<UninstallFailure> uninstallCLIs(const std::vector<CLIConfig>& clis, const InstallerHost& host,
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
        if (cli.format == HookFormat::hermes) {
            uninstallHermesHooks(cli, host);
            continue;
        }
        if (cli.source == "cowork") continue;
        if (cli.source == "openclaw") {
            uninstallOpenclawPlugin(openclawPluginDir(host), openclawConfigPath(host), host);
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

std::vector<UninstallFailure> leftoverEntries(const std::vector<CLIConfig>& clis, const InstallerHost& host,
                                              const std::vector<UninstallFailure>& reported) {
    std::vector<UninstallFailure> leftovers;
    for (const CLIConfig& cli : clis) {
        if (reportedFor(reported, cli.name)) continue;
        if (cli.everyProfile) {
            for (const std::string& dir : claudeHookUninstallTargets(claudeHookDirs(host), torvelDir(host))) {
                const CLIConfig row = *claudeCLI(dir, host);
                if (rowHoldsOurEntries(row, host)) leftovers.push_back(leftoverFailure(cli.name, row.displayPath()));
            }
            continue;
        }
        if (rowHoldsOurEntries(cli, host)) leftovers.push_back(leftoverFailure(cli.name, cli.displayPath()));
    }
    if (const std::optional<std::string> file = opencodeLeftover(host); file && !reportedFor(reported, "OpenCode")) {
        leftovers.push_back(leftoverFailure("OpenCode", *file));
    }
    return leftovers;
}

bool anyEntryCallsTheBridge(const InstallerHost& host) {
    for (const CLIConfig& cli : allCLIs(host)) {
        if (cli.everyProfile) {
            for (const std::string& dir : claudeHookUninstallTargets(claudeHookDirs(host), torvelDir(host))) {
                if (rowHoldsOurEntries(*claudeCLI(dir, host), host)) return true;
            }
            continue;
        }
        // The plugins speak to the socket themselves.
        if (cli.format == HookFormat::none) continue;
        if (rowHoldsOurEntries(cli, host)) return true;
    }
    return false;
}

std::vector<UninstallFailure> uninstall(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    const std::vector<CLIConfig> clis = allCLIs(host);
    std::vector<UninstallFailure> failures = uninstallCLIs(clis, host, claudeHookDirs(host), torvelDir(host));
    uninstallOpencodePlugin(host);
    for (UninstallFailure& leftover : leftoverEntries(clis, host, failures)) failures.push_back(std::move(leftover));
    const bool entriesRemain = !failures.empty() || anyEntryCallsTheBridge(host);
    removeEmptyCreatedFolders(host);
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
    // Entries that stay (a file we could not edit) still run our programs.
    if (!entriesRemain) InstallerFiles::removeItem(hookScriptPath(host));
    if (!entriesRemain && !statusLineRemains) InstallerFiles::removeItem(bridgePath(host));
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
