/*
 * Drives the installer over the agent table: one pass installs everything enabled and collects
 * failures, another puts back missing entries and collects the names it repaired, and a query
 * reports on one agent. Both passes hold the same lock throughout. They place the hook script and
 * the bridge first, then go through the rows, choosing an installer by source or format, and treat
 * the Codex rules and the OpenCode plugin after the rows. Install failures are worded after the
 * attempt, from what is then found on disk.
 */
#include "TorvelCore/Installer/ConfigInstaller+Install.h"

#include "TorvelCore/Codex/CodexHooksFeature.h"
#include "TorvelCore/Codex/CodexPermissionRules.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+BridgeFiles.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Cline.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+FailureReasons.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+Hermes.h"
#include "TorvelCore/Installer/ConfigInstaller+Plugins.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+TraeCli.h"
#include "TorvelCore/Installer/Dialects/ConfigInstaller+ZCode.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::ConfigInstaller {

namespace {

bool rowEnabled(const CLIConfig& cli, const InstallerHost& host) { return hooksEnabled(cli.source, host); }

// Agents that load a plugin file instead of hook entries; installed after the rows.
bool isPluginRow(const CLIConfig& cli) { return cli.source == "pi" || cli.source == "omp" || cli.source == "openclaw"; }

// Any source but "omp" is installed as Pi, so callers pass only these two.
bool installPiVariant(std::string_view source, const InstallerHost& host) {
    if (source == "omp") return installPiExtension(ompAgentDir(host), ompExtensionPath(host), "torvel-omp.ts", host);
    return installPiExtension(piAgentDir(host), piExtensionPath(host), "torvel-pi.ts", host);
}

// The path whose existence stands for the agent being on this machine. By default it is the folder
// around the configuration file: /h/.x for /h/.x/hooks.json. The exceptions name a folder of their
// own.
std::string presencePath(const CLIConfig& cli, const InstallerHost& host) {
    if (cli.format == HookFormat::copilot && cli.source == "copilot") return host.homeDir + "/.copilot";
    if (cli.source == "pi") return piAgentDir(host);
    if (cli.source == "omp") return ompAgentDir(host);
    if (cli.format == HookFormat::zcode && cli.source == "zcode") return host.homeDir + "/.zcode";
    return InstallerFiles::folderOf(cli.fullPath(host.homeDir));
}

// The path as the user writes it, under "~" when it is in the home folder.
std::string userPath(const std::string& path, const InstallerHost& host) {
    // The slash in the comparison keeps /home/ab from matching /home/abc. The cut leaves that
    // slash in place, so /home/ab/.x becomes ~/.x.
    if (path.starts_with(host.homeDir + "/")) return "~" + path.substr(host.homeDir.size());
    return path;
}

// Claude Code's entries run the hook script; every other agent's run the bridge. Plugin agents
// speak to the socket themselves.
std::optional<std::string> programOf(const CLIConfig& cli, const InstallerHost& host) {
    // None means there is no program whose absence could stop this row's hooks.
    if (cli.source == "cowork" || isPluginRow(cli)) return std::nullopt;
    return cli.source == "claude" ? hookScriptPath(host) : bridgePath(host);
}

// True means there is nothing to report, not that something was written. The order of the tests
// matters: the special sources and formats must be caught before the general installer at the end.
bool installRow(const CLIConfig& cli, const InstallerHost& host) {
    // Plugin agents pass here because install handles them after the rows, with failures of their
    // own.
    if (cli.source == "cowork" || isPluginRow(cli)) return true;
    if (cli.source == "claude") return installClaudeHooks(cli, host);
    if (cli.format == HookFormat::zcode) return installZcodeHooks(cli, host);
    if (cli.source == "traecli") return isTraecliHooksInstalled(host) || installTraecliHooks(host);
    if (cli.format == HookFormat::hermes) return isHermesHooksInstalled(cli, host) || installHermesHooks(cli, host);
    // A thinned-out set counts as success and returns before the general installer could fill it
    // up again. A complete set still goes on to that installer.
    if (!isHooksInstalled(cli, host) && shouldPreservePartialHooks(cli, host)) return true;
    return installExternalHooks(cli, host);
}

// Picks the reader that readProblem uses to explain a failure, so it has to match how the row's
// installer reads the file. The traecli format means YAML only for the agent of that name; another
// source with that format is read as JSON.
FileSyntax syntaxOf(const CLIConfig& cli) {
    switch (cli.format) {
    case HookFormat::hermes: return FileSyntax::yaml;
    case HookFormat::traecli: return cli.source == "traecli" ? FileSyntax::yaml : FileSyntax::json;
    case HookFormat::kimi:
    case HookFormat::cline:
    case HookFormat::none: return FileSyntax::lines;
    default: return FileSyntax::json;
    }
}

InstallFailure fileFailure(std::string name, const std::string& path, FileSyntax syntax, const InstallerHost& host) {
    return {std::move(name), userPath(path, host), installFailureReason(path, syntax)};
}

// Cline's install fails on a script of the user's under an event's name, which it never replaces.
InstallFailure clineFailure(const CLIConfig& cli, const InstallerHost& host) {
    const std::string folder = cli.fullPath(host.homeDir);
    for (const CLIConfig::Event& event : cli.events) {
        const std::string path = folder + "/" + event.name;
        const std::optional<std::string> text = InstallerFiles::readText(path);
        // A script that exists but cannot be read counts as the user's too, since the marker
        // cannot be found in it.
        if (InstallerFiles::exists(path) && !(text && Text::contains(*text, clineHookMarker))) {
            return {cli.name, userPath(path, host), "is a hook script of the user's; left as it was"};
        }
    }
    // No foreign script stood in the way, so the folder itself is named.
    return {cli.name, userPath(folder, host), "could not be written"};
}

// One failure per file at fault of a row whose install did not go through.
std::vector<InstallFailure> rowFailures(const CLIConfig& cli, const InstallerHost& host) {
    // A row for every profile is installed by this branch and never reaches installRow. Each
    // folder that failed gives its own entry with its own configuration path, so one row can yield
    // several failures.
    if (cli.source == "claude" && cli.everyProfile) {
        std::vector<InstallFailure> failures;
        for (const ClaudeHookDirFailure& failure : installClaudeHooksInAllDirs(host, claudeHookDirs(host), std::nullopt, torvelDir(host), true)) {
            failures.push_back(fileFailure(cli.name, claudeCLI(failure.dir, host)->fullPath(host.homeDir), FileSyntax::json, host));
        }
        return failures;
    }
    // This call does the installing; the lines below only put a failure into words.
    if (installRow(cli, host)) return {};
    if (cli.format == HookFormat::cline) return {clineFailure(cli, host)};
    // The path in the message has to be the file the installer works on, which for traecli comes
    // from its own function and not from the row.
    const std::string path = cli.source == "traecli" ? traecliConfigPath(host) : cli.fullPath(host.homeDir);
    return {fileFailure(cli.name, path, syntaxOf(cli), host)};
}

// The configuration a plugin is registered in, and how the installer reads it.
struct PluginRegistration {
    std::string path;
    FileSyntax syntax = FileSyntax::json;
};

// A plugin agent's failure names its configuration when that is what could not be read.
InstallFailure pluginFailure(std::string name, const std::string& pluginPath, const std::optional<PluginRegistration>& registration,
                             const InstallerHost& host) {
    // The registration file is examined first. If it reads well, or the agent has none, the
    // plugin's own path is blamed.
    if (registration) {
        if (std::optional<std::string> problem = readProblem(registration->path, registration->syntax)) {
            return {std::move(name), userPath(registration->path, host), std::move(*problem)};
        }
    }
    return {std::move(name), userPath(pluginPath, host), "could not be written"};
}

} // namespace

// Never freed, so it outlives static destruction. The mutex is not recursive: code that holds it
// must not call install or verifyAndRepair, which would wait for themselves.
std::mutex& installerLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::vector<InstallFailure> install(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    std::vector<InstallFailure> failures;
    InstallerFiles::createOwnDirectories(torvelDir(host));
    // Both results are kept for the loop, because a row's entries can be written correctly while
    // the program they call is absent.
    const bool scriptInPlace = installHookScript(host);
    const bool bridgeInPlace = installBridgeBinary(host);
    for (const CLIConfig& cli : allCLIs(host)) {
        if (!rowEnabled(cli, host)) continue;
        // A row that failed is not checked for its program as well, so the same agent is not
        // reported twice over.
        if (std::vector<InstallFailure> row = rowFailures(cli, host); !row.empty()) {
            failures.insert(failures.end(), row.begin(), row.end());
            continue;
        }
        const std::optional<std::string> program = programOf(cli, host);
        // Skips the program check for agents that are not on this machine, so a missing bridge is
        // not blamed on them.
        if (!program || !InstallerFiles::exists(presencePath(cli, host))) continue;
        const bool programInPlace = *program == hookScriptPath(host) ? scriptInPlace : bridgeInPlace;
        if (!programInPlace) failures.push_back({cli.name, userPath(*program, host), "could not be installed, so its hooks cannot run"});
    }
    // Codex needs more than its hook entries: its rules are repaired and the hooks feature is
    // switched on in config.toml. Both wait until the row has been handled, and both are skipped
    // when there is no Codex folder.
    if (isEnabled("codex", host) && InstallerFiles::isDirectory(codexHome(host))) {
        (void)CodexPermissionRules{.codexHomePath = codexHome(host)}.repairOwnedOrphanMCPRules();
        const std::string config = codexHome(host) + "/config.toml";
        // A returned value is a failure here; none means the feature is on.
        if (const std::optional<CodexFeatureFailure> failure = enableCodexHooksConfig(host, config)) {
            failures.push_back({"Codex", userPath(config, host), reason(*failure)});
        }
    }
    // The install call is an argument, so it has already run when the lambda starts, and
    // pluginFailure examines the configuration as the attempt left it.
    const auto plugin = [&](bool installed, std::string name, const std::string& path, std::optional<PluginRegistration> registration) {
        if (!installed) failures.push_back(pluginFailure(std::move(name), path, registration, host));
    };
    if (isEnabled("opencode", host)) {
        plugin(installOpencodePlugin(host), "OpenCode", opencodePluginPath(host), PluginRegistration{opencodeConfigPath(host)});
    }
    // Pi and Oh My Pi have no registration file, so their failures name the extension path.
    if (isEnabled("pi", host)) plugin(installPiVariant("pi", host), "Pi", piExtensionPath(host), std::nullopt);
    if (isEnabled("omp", host)) plugin(installPiVariant("omp", host), "Oh My Pi", ompExtensionPath(host), std::nullopt);
    if (isEnabled("openclaw", host)) {
        plugin(installOpenclawPlugin(host), "OpenClaw", openclawPluginDir(host),
               PluginRegistration{openclawConfigPath(host), FileSyntax::strictJSON});
    }
    return failures;
}

std::vector<std::string> verifyAndRepair(const InstallerHost& host) {
    const std::lock_guard<std::mutex> guard(installerLock());
    const std::vector<CLIConfig> rows = allCLIs(host);
    bool anyEnabled = false;
    // An enabled cowork row does not count, since the pass does nothing for it. OpenCode is asked
    // about separately below. With nothing enabled, the pass ends before it touches the disk.
    for (const CLIConfig& cli : rows) anyEnabled = anyEnabled || (cli.source != "cowork" && rowEnabled(cli, host));
    if (!anyEnabled && !isEnabled("opencode", host)) return {};

    installBridgeBinary(host);
    installHookScript(host);
    std::vector<std::string> repaired;
    for (const CLIConfig& cli : rows) {
        if (cli.source == "cowork" || !rowEnabled(cli, host)) continue;
        // Each special kind of row ends in continue, so it cannot fall through to the general
        // check at the bottom.
        if (cli.source == "pi" || cli.source == "omp") {
            const std::string extension = cli.source == "pi" ? piExtensionPath(host) : ompExtensionPath(host);
            if (!InstallerFiles::exists(presencePath(cli, host)) || isPiExtensionInstalled(extension)) continue;
            if (installPiVariant(cli.source, host)) repaired.push_back(cli.name);
            continue;
        }
        // This pass leaves the OpenClaw plugin as it finds it.
        if (cli.source == "openclaw") continue;
        if (cli.everyProfile) {
            // However many profile folders were repaired, the agent is named once.
            if (!repairClaudeHooksInAllDirs(host, claudeHookDirs(host), torvelDir(host)).empty()) repaired.push_back(cli.name);
            continue;
        }
        if (!InstallerFiles::exists(presencePath(cli, host))) continue;
        if (cli.source == "codex") {
            const std::string config = codexHome(host) + "/config.toml";
            // Taken before any change, so a connection that was already whole is not reported as
            // repaired.
            const bool before = codexConnectionInstalled(cli, host, config);
            if (!isHooksInstalled(cli, host) && !shouldPreservePartialHooks(cli, host)) (void)installExternalHooks(cli, host);
            // Runs even when the hooks were left alone, because the feature can be off while the
            // entries are present. Codex is named only if the connection was broken before, the
            // feature is now on and the connection checks out.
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
        // A set the user thinned out is not missing, so it is passed over just like a complete
        // one.
        if (isHooksInstalled(cli, host) || shouldPreservePartialHooks(cli, host)) continue;
        // Reached by a Claude row that is not for every profile. The general installer also
        // returns true when it had nothing to change, so the other agents are checked again before
        // being named.
        if (cli.source == "claude") {
            if (installClaudeHooks(cli, host)) repaired.push_back(cli.name);
        } else if (installExternalHooks(cli, host) && isHooksInstalled(cli, host)) {
            repaired.push_back(cli.name);
        }
    }
    if (isEnabled("codex", host) && InstallerFiles::isDirectory(codexHome(host))) {
        (void)CodexPermissionRules{.codexHomePath = codexHome(host)}.repairOwnedOrphanMCPRules();
    }
    // The plugin is put back only where OpenCode's folder exists, so an agent that is not there
    // gets no files.
    if (isEnabled("opencode", host) && InstallerFiles::exists(opencodeDir(host)) && !isOpencodePluginInstalled(host) &&
        installOpencodePlugin(host)) {
        repaired.push_back("OpenCode");
    }
    return repaired;
}

// Takes no lock, so it can be called while installerLock is held.
bool isInstalled(std::string_view source, const InstallerHost& host) {
    if (source == "claude") {
        // The entries are useless without the script they run, so both are required.
        return InstallerFiles::isExecutableFile(hookScriptPath(host)) && claudeHooksInstalledInAllDirs(host, claudeHookDirs(host));
    }
    if (source == "traecli") return isTraecliHooksInstalled(host);
    // For the plugin agents the plugin alone decides; no separate program is checked.
    if (source == "opencode") return isOpencodePluginInstalled(host);
    if (source == "pi") return isPiExtensionInstalled(piExtensionPath(host));
    if (source == "omp") return isPiExtensionInstalled(ompExtensionPath(host));
    if (source == "openclaw") return isOpenclawPluginInstalled(openclawPluginDir(host));
    for (const CLIConfig& cli : allCLIs(host)) {
        // The first row with this source gives the answer, and a source found in no row counts as
        // not installed.
        if (cli.source != source) continue;
        // Entries that would call a program that is missing or not executable do not count as
        // installed.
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
