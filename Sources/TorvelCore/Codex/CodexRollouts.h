#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Where Codex keeps its rollouts: one folder per day under its sessions folder
// ({year}/{month}/{day}, from the local calendar), one JSONL file per thread. Only read.
namespace torvel::CodexRollouts {

inline constexpr int daysSearched = 7;
inline constexpr std::size_t rolloutsPerDay = 20;
inline constexpr std::size_t firstLineLimitBytes = 2'000'000;
// A rollout last written this long before its process started cannot be that process's.
inline constexpr double startSlackSeconds = 10;

// The rollouts of the last seven day folders that exist, newest day first.
std::vector<std::string> findRecentCodexSessions(const std::string& base, std::optional<TimePoint> after, TimePoint now);
// Each folder's 20 rollouts whose names sort last (their names carry their creation time),
// newest first, less those left unwritten since before `after` (with the slack).
std::vector<std::string> scanCodexDir(const std::vector<std::string>& dirs, std::optional<TimePoint> after);
// The working folder the rollout's first line records.
std::optional<std::string> codexSessionCwd(const std::string& path);
// The newest recent rollout of exactly that working folder.
std::optional<std::string> newestRolloutOf(const std::string& cwd, const std::string& base,
                                           std::optional<TimePoint> processStart, TimePoint now);
// The model of the newest rollout of the working folder, even when it names none.
std::optional<std::string> readModelFromCodexStore(const std::optional<std::string>& cwd, const std::string& base,
                                                   std::optional<TimePoint> processStart, TimePoint now);
// The thread's rollout as Codex's state database records it, while that file exists; else the
// newest recent rollout of the working folder.
std::optional<std::string> codexTranscriptPath(const std::string& sessionId, const std::optional<std::string>& cwd,
                                               std::optional<TimePoint> processStart, const std::string& statePath,
                                               const std::string& base, TimePoint now);

} // namespace torvel::CodexRollouts
