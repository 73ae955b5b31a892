#include "TorvelCore/Installer/ConfigInstaller+ClaudeProfiles.h"

#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/ConfigInstaller+ClaudeHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+ExternalHooks.h"
#include "TorvelCore/Installer/ConfigInstaller+JSON.h"
#include "TorvelCore/Installer/InstallerFiles.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <set>

namespace torvel::ConfigInstaller {

namespace {

constexpr std::array<std::string_view, 8> copyWords{"backup", "bak", "old", "copy", "tmp", "temp", "orig", "archive"};

std::string resolvedOrSame(const std::string& path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string result(real);
        std::free(real);
        return result;
    }
    return path;
}

bool isPartialSet(const CLIConfig& row, const InstallerHost& host) {
    const std::optional<OrderedJSON> document = parseJSONFile(row.fullPath(host.homeDir));
    const OrderedJSON* hooks = document ? objectMember(*document, row.configKey) : nullptr;
    return hooks && shouldPreservePartialHooks(*hooks, row.events);
}

std::set<std::string> recordedSet(const std::string& recordDirectory) {
    const std::vector<std::string> list = recordedClaudeHookDirs(recordDirectory);
    return {list.begin(), list.end()};
}

} // namespace

bool isCopyNamedProfile(std::string_view path) {
    const std::string name = Text::lowercased(PathString::lastPathComponent(path));
    if (!name.starts_with(".claude")) return false;
    const std::string rest = name.substr(7);
    std::string word;
    const auto isCopyWord = [](const std::string& w) {
        return std::find(copyWords.begin(), copyWords.end(), w) != copyWords.end();
    };
    for (const char c : rest) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        if (isCopyWord(word)) return true;
        word.clear();
    }
    if (isCopyWord(word)) return true;
    return rest.ends_with("~");
}

std::vector<std::string> claudeHookDirs(std::string_view primary, std::string_view homeDir,
                                        const std::vector<std::string>& homeEntries,
                                        const std::function<bool(const std::string&)>& directoryExists,
                                        const std::function<std::string(const std::string&)>& resolve) {
    const std::vector<std::string> live = ClaudeConfigPaths::discoverLiveDirs(primary, homeDir, homeEntries, directoryExists);
    std::set<std::string> keys;
    std::vector<std::string> kept;
    for (std::size_t index = 0; index < live.size(); ++index) {
        const std::string& dir = live[index];
        if (index > 0 && isCopyNamedProfile(dir)) continue;
        const std::string folderKey = resolve(dir);
        const std::string settingsKey = resolve(dir + "/settings.json");
        if (keys.contains(folderKey) || keys.contains(settingsKey)) continue;
        keys.insert(folderKey);
        keys.insert(settingsKey);
        kept.push_back(dir);
    }
    return kept;
}

std::vector<std::string> claudeHookDirs(const InstallerHost& host) {
    const std::string primary = host.claudeConfigDir ? host.claudeConfigDir() : host.homeDir + "/.claude";
    return claudeHookDirs(primary, host.homeDir, InstallerFiles::listNames(host.homeDir),
                          ClaudeConfigPaths::defaultDirectoryExists, resolvedOrSame);
}

std::optional<CLIConfig> claudeCLI(const std::string& configDir, const InstallerHost& host) {
    std::optional<CLIConfig> cli = builtInClaudeCLI(host);
    if (!cli) return std::nullopt;
    cli->configPath = resolvedOrSame(configDir + "/settings.json");
    cli->rootOverride = nullptr;
    const std::string home = host.homeDir;
    cli->displayPathOverride = [configDir, home] { return ClaudeConfigPaths::displayPath(configDir + "/settings.json", home); };
    cli->everyProfile = false;
    return cli;
}

std::vector<std::string> recordedClaudeHookDirs(const std::string& recordDirectory) {
    const std::optional<Bytes> bytes = FileContents::read(recordDirectory + "/" + std::string(claudeHookDirsFileName));
    if (!bytes) return {};
    const std::optional<JSON> document = JSONReading::parse(asStringView(*bytes));
    if (!document || !document->is_array()) return {};
    std::vector<std::string> dirs;
    for (const JSON& element : *document) {
        if (!element.is_string()) return {};
        dirs.push_back(element.get<std::string>());
    }
    return dirs;
}

void recordClaudeHookDirs(const std::vector<std::string>& adding, const std::vector<std::string>& removing,
                          const std::string& recordDirectory) {
    const std::set<std::string> current = recordedSet(recordDirectory);
    std::set<std::string> next = current;
    for (const std::string& dir : adding) next.insert(Text::nfc(dir));
    for (const std::string& dir : removing) next.erase(Text::nfc(dir));
    if (next == current) return;
    const std::string path = recordDirectory + "/" + std::string(claudeHookDirsFileName);
    if (next.empty()) {
        InstallerFiles::removeItem(path);
        return;
    }
    InstallerFiles::createDirectories(recordDirectory);
    const JSON array(std::vector<std::string>(next.begin(), next.end()));
    (void)InstallerFiles::writeOwnFile(path, array.dump(2) + "\n", 0600);
}

std::vector<ClaudeHookDirFailure> installClaudeHooksInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs,
                                                              const std::optional<std::vector<CLIConfig::Event>>& events,
                                                              const std::string& recordDirectory, bool keepPartialSets) {
    const std::optional<CLIConfig> claude = builtInClaudeCLI(host);
    if (!claude) return {};
    const std::vector<CLIConfig::Event> list = events ? *events : eventsToWrite(*claude, host);
    std::vector<ClaudeHookDirFailure> failures;
    std::vector<std::string> installed;
    for (std::size_t index = 0; index < dirs.size(); ++index) {
        if (index > 0 && !InstallerFiles::isDirectory(dirs[index])) continue;
        const std::optional<CLIConfig> row = claudeCLI(dirs[index], host);
        if (keepPartialSets && !isHooksInstalled(*row, host) && isPartialSet(*row, host)) {
            installed.push_back(dirs[index]);
            continue;
        }
        if (installClaudeHooks(*row, host, list)) {
            installed.push_back(dirs[index]);
        } else {
            failures.push_back({dirs[index]});
        }
    }
    recordClaudeHookDirs(installed, {}, recordDirectory);
    return failures;
}

bool claudeHooksInstalledInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs) {
    if (dirs.empty() || !builtInClaudeCLI(host)) return false;
    return std::all_of(dirs.begin(), dirs.end(), [&](const std::string& dir) { return isHooksInstalled(*claudeCLI(dir, host), host); });
}

std::vector<std::string> repairClaudeHooksInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs,
                                                    const std::string& recordDirectory) {
    const std::optional<CLIConfig> claude = builtInClaudeCLI(host);
    if (!claude) return {};
    std::optional<std::vector<CLIConfig::Event>> events;
    std::vector<std::string> repaired;
    std::vector<std::string> healthy;
    for (const std::string& dir : dirs) {
        if (!InstallerFiles::isDirectory(dir)) continue;
        const CLIConfig row = *claudeCLI(dir, host);
        if (isHooksInstalled(row, host)) {
            healthy.push_back(dir);
            continue;
        }
        if (isPartialSet(row, host)) {
            healthy.push_back(dir);
            continue;
        }
        if (!events) events = eventsToWrite(*claude, host);
        if (installClaudeHooks(row, host, events)) {
            repaired.push_back(dir);
            healthy.push_back(dir);
        }
    }
    recordClaudeHookDirs(healthy, {}, recordDirectory);
    return repaired;
}

std::vector<std::string> claudeHookUninstallTargets(const std::vector<std::string>& dirs, const std::string& recordDirectory) {
    std::vector<std::string> targets;
    std::set<std::string> seen;
    const auto add = [&](const std::string& dir) {
        if (seen.insert(Text::nfc(dir)).second) targets.push_back(dir);
    };
    for (const std::string& dir : dirs) add(dir);
    for (const std::string& dir : recordedClaudeHookDirs(recordDirectory)) add(dir);
    return targets;
}

std::vector<UninstallFailure> uninstallClaudeHooksInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs,
                                                            const std::string& recordDirectory) {
    if (!builtInClaudeCLI(host)) return {};
    std::vector<UninstallFailure> failures;
    std::vector<std::string> removed;
    for (const std::string& dir : claudeHookUninstallTargets(dirs, recordDirectory)) {
        if (std::optional<UninstallFailure> failure = uninstallHooks(*claudeCLI(dir, host), host)) {
            failures.push_back(std::move(*failure));
        } else {
            removed.push_back(dir);
        }
    }
    recordClaudeHookDirs({}, removed, recordDirectory);
    return failures;
}

bool claudeHooksRemovableInAnyDir(const InstallerHost& host, const std::vector<std::string>& dirs,
                                  const std::string& recordDirectory) {
    if (!builtInClaudeCLI(host)) return false;
    for (const std::string& dir : claudeHookUninstallTargets(dirs, recordDirectory)) {
        if (claudeHooksRemovable(*claudeCLI(dir, host), host)) return true;
    }
    return false;
}

} // namespace torvel::ConfigInstaller
