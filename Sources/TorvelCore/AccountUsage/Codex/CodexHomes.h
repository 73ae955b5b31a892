#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which Codex homes the machine has: the default one, the app's own "CODEX_HOME", those running
// Codex processes used lately and the ".codexN" folders of the home folder. Pure: the file system
// comes through the caller.
namespace torvel::CodexHomes {

using Environment = std::map<std::string, std::string>;
using DirectoryExists = std::function<bool(const std::string& path)>;

// The ".codex" and ".codex<digits>" entries whose "sessions" is a folder, as paths (NFC), sorted.
std::vector<std::string> discover(std::string_view homeDir, const std::vector<std::string>& homeEntries,
                                  const DirectoryExists& directoryExists);

// The default home first, always; then the environment's "CODEX_HOME", the live and the discovered
// homes, each in key form, once.
std::vector<std::string> ordered(const Environment& environment, std::string_view homeDir,
                                 const std::vector<std::string>& live, const std::vector<std::string>& discovered);

// The home a Codex process with that environment uses: its "CODEX_HOME", else "~/.codex".
std::string homeOf(const Environment& environment, std::string_view homeDir);

// The key under which two spellings of one home compare equal: the key form, else the NFC text.
std::string key(std::string_view home, std::string_view homeDir);

} // namespace torvel::CodexHomes
