#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"
#include "TorvelCore/Transcripts/ConversationTurnStatus.h"
#include "TorvelCore/Transcripts/JSONLTailer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Ties running Codex processes to the rollouts Codex writes under "~/.codex/sessions", with the
// thread catalogue of its state database telling user threads, helpers and internal threads
// apart. Reads only; runs on the scan's background task.
namespace torvel::CodexDiscovery {

using Pids = std::optional<std::vector<std::int32_t>>;

inline constexpr int dayFoldersSearched = 7;
inline constexpr int catalogueRowsRead = 64;
inline constexpr std::size_t filesWithoutFolder = 64;
inline constexpr double seedingWindowSeconds = 300;
inline constexpr std::size_t turnStatusTailBytes = 131'072;

std::string sessionsPath(const std::string& home);

// The thread id a rollout's file name carries: the trailing UUID of a long dashed name, else the
// whole name without ".jsonl"; empty when nothing is left.
std::string threadIdOfRollout(std::string_view path);

double codexDiscoveryHorizon(std::optional<TimePoint> processStart);

// Terminal processes with a usable folder first, then such processes run from inside a desktop
// app bundle, then those without a usable folder: the earlier one claims a thread.
std::vector<std::int32_t> codexDiscoveryOrder(const std::vector<std::int32_t>& pids,
                                              const std::function<std::optional<std::string>(std::int32_t)>& processCwd,
                                              const std::function<bool(std::int32_t)>& isAppBundleShape);

// The existing day folders of today and the six days before, newest first, in local time.
std::vector<std::string> codexDayFolders(const std::string& base, TimePoint now);

// The rollouts to look at for one process, in order: with a usable working folder at most the one
// newest user rollout of that folder, else the 64 newest fresh rollouts.
std::vector<std::string> codexDiscoveryFiles(const std::string& base, const std::string& home,
                                             const std::optional<std::string>& processCwd,
                                             std::optional<TimePoint> processStart, TimePoint now);

// The records of those rollouts; a thread in `seenSessionIds` gives none, and every thread looked
// at joins it.
std::vector<DiscoveredSession> codexDiscoveredSessions(const std::vector<std::string>& files, const std::string& home,
                                                       std::optional<std::int32_t> pid,
                                                       const std::optional<std::string>& processCwd,
                                                       std::optional<TimePoint> processStart, TimePoint now,
                                                       std::set<std::string>& seenSessionIds);

// The turn status the rollout's last 128 KiB show; none when unreadable or silent.
std::optional<ConversationTurnStatus> codexRolloutTurnStatus(const std::string& path);

// A child rollout's tail scanned as progress of its parent; none when the file cannot be read
// or changed while it was read.
std::optional<JSONLTailer::ScanResult> codexChildProgress(const std::string& path, const std::string& parentID,
                                                          const std::string& childID);

// Every Codex session running now among the candidate processes (all when none are given).
std::vector<DiscoveredSession> findActiveCodexSessions(const Pids& candidatePids, const DiscoveryHost& host);

} // namespace torvel::CodexDiscovery
