#pragma once

#include "Torvel/Persistence/TitleRead.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The readers of the titles agents keep for their sessions: Claude Code's custom and generated
// titles (lines of the session transcript) and Codex thread names (its session index). Other
// programs' files, only read; any failure is the empty answer.
namespace torvel::SessionTitleStore {

// The Claude transcript is read in two windows of this size, never whole.
inline constexpr std::size_t claudeWindowBytes = 65'536;

// Where the session's transcript may lie, in the order to look: the card's own transcript when it
// is that session's file, then the session's file in each folder Claude Code names after the
// working folder under the configuration folder `configDir`. A session id that could climb out of
// the projects folder gets none of the latter.
std::vector<std::string> claudeTitlePaths(std::string_view configDir, const std::string& sessionId,
                                          const std::optional<std::string>& cwd,
                                          const std::optional<std::string>& transcriptPath);
// A custom title beats a generated one; the end of the transcript beats its start.
TitleRead readClaudeTitle(const std::string& path);

struct ClaudeTitles {
    std::optional<std::string> custom;
    std::optional<std::string> ai;
    bool operator==(const ClaudeTitles&) const = default;
};
// The last non-empty title of each kind in the text.
ClaudeTitles latestClaudeTitles(std::string_view text);
// Only such a line is worth parsing.
bool mayCarryATitle(std::string_view line);
// Thread id to thread name: per id the latest "updated_at" wins, a later line on a tie.
std::map<std::string, std::string> codexThreadNames(std::string_view indexContents);

// The non-empty lines of the text, split at every Unicode line break (CR LF as one).
std::vector<std::string_view> nonEmptyLines(std::string_view text);

} // namespace torvel::SessionTitleStore
