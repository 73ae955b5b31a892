#pragma once

#include "TorvelCore/Installer/CLIConfig.h"
#include "TorvelCore/Installer/ClaudeHookDirFailure.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Installer/UninstallFailure.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Claude Code's hooks go into every live profile folder but copies and backups; a record file in
// the app folder remembers which folders received them, so a later removal reaches them all.
namespace torvel::ConfigInstaller {

inline constexpr std::string_view claudeHookDirsFileName = "claude-hook-dirs.json";

bool isCopyNamedProfile(std::string_view path);
std::vector<std::string> claudeHookDirs(std::string_view primary, std::string_view homeDir,
                                        const std::vector<std::string>& homeEntries,
                                        const std::function<bool(const std::string&)>& directoryExists,
                                        const std::function<std::string(const std::string&)>& resolve);
std::vector<std::string> claudeHookDirs(const InstallerHost& host);
std::optional<CLIConfig> claudeCLI(const std::string& configDir, const InstallerHost& host);

std::vector<std::string> recordedClaudeHookDirs(const std::string& recordDirectory);
void recordClaudeHookDirs(const std::vector<std::string>& adding, const std::vector<std::string>& removing,
                          const std::string& recordDirectory);

std::vector<ClaudeHookDirFailure> installClaudeHooksInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs,
                                                              const std::optional<std::vector<CLIConfig::Event>>& events,
                                                              const std::string& recordDirectory,
                                                              bool keepPartialSets = false);
bool claudeHooksInstalledInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs);
// The folders repaired in this call; a partly thinned-out set is left as it is.
std::vector<std::string> repairClaudeHooksInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs,
                                                    const std::string& recordDirectory);
std::vector<std::string> claudeHookUninstallTargets(const std::vector<std::string>& dirs, const std::string& recordDirectory);
std::vector<UninstallFailure> uninstallClaudeHooksInAllDirs(const InstallerHost& host, const std::vector<std::string>& dirs,
                                                            const std::string& recordDirectory);
bool claudeHooksRemovableInAnyDir(const InstallerHost& host, const std::vector<std::string>& dirs,
                                  const std::string& recordDirectory);

} // namespace torvel::ConfigInstaller
