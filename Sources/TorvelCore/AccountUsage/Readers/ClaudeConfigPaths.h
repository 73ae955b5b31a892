#pragma once

#include "TorvelCore/Support/Time.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where Claude Code keeps its configuration folders, and the one text form ("key form") in which
// every subsystem compares, stores and keys such a folder: absolute, never "/" alone, no
// trailing "/", composed to NFC.
namespace torvel::ClaudeConfigPaths {

using DirectoryExists = std::function<bool(const std::string& path)>;
// A file's last modification time, or none when it is missing or cannot be read.
using LastWrite = std::function<std::optional<TimePoint>(const std::string& path)>;

// The user-defaults key of the folder typed into settings.
inline constexpr std::string_view preferenceKey = "claude_config_dir";

// The key form of a path given by the user or an environment: trimmed, "~" and a leading "~/"
// expanded, trailing "/" dropped; none when blank, relative or "/". Nothing else is rewritten.
std::optional<std::string> normalized(std::optional<std::string_view> raw, std::string_view homeDir);

// The NFC composition of the text.
std::string canonical(std::string_view path);

// The configured folder: the normalised preference, else the normalised environment value, else
// the first of ~/.claude, ~/.config/claude and ~/.config/claude-code that holds "projects", else
// ~/.claude. Pure apart from `directoryExists`.
std::string resolve(std::optional<std::string_view> preference, std::optional<std::string_view> environment,
                    std::string_view homeDir, const DirectoryExists& directoryExists);

// `resolve` on this process's inputs (the settings, CLAUDE_CONFIG_DIR, the system's home folder),
// remembered until one of them changes or `invalidateCache()` is called. Any thread.
std::string configDir();
void invalidateCache();

// The path exists and is a folder, links followed.
bool defaultDirectoryExists(const std::string& path);

// The start of the name of every home folder entry that may be a live folder.
inline constexpr std::string_view liveDirPrefix = ".claude";

// The primary folder first (whether or not it exists), then every ".claude…" entry of the home
// folder that holds "projects", in code-point order, without repeats.
std::vector<std::string> discoverLiveDirs(std::string_view primary, std::string_view homeDir,
                                          const std::vector<std::string>& homeEntries,
                                          const DirectoryExists& directoryExists);
std::vector<std::string> allLiveConfigDirs();

// The account file ".claude.json" of a folder in key form. Claude Code keeps the default folder's
// account in the home folder's ".claude.json", or inside the folder when CLAUDE_CONFIG_DIR names
// it explicitly; of the two the one written last is the account in use (the home file on a tie or
// when neither exists).
std::string identityFile(std::string_view folder, std::string_view homeDir, const LastWrite& lastWrite);

// The path with the home folder written as "~".
std::string displayPath(std::string_view path, std::string_view homeDir);

std::string projectsDir();
std::string settingsPath();

} // namespace torvel::ClaudeConfigPaths
