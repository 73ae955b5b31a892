#pragma once

#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Discovery/DiscoveryHost.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The finders of agents that keep one folder of session files per working folder: Qoder, CodeBuddy
// and Factory (one ".jsonl" per session, a flat store), Gemini (a project table and chat files)
// and Cursor (one folder per conversation). Each ties a running process, by its working folder,
// to the newest session file written since it started.
namespace torvel::FileStoreDiscovery {

using Pids = std::optional<std::vector<std::int32_t>>;
using Conversation = std::pair<std::optional<std::string>, std::vector<ChatMessage>>;
// The names of a working folder's session folders, in the order to look under them.
using ProjectFolderNames = std::function<std::vector<std::string>(std::string_view cwd)>;
using TranscriptReader = std::function<Conversation(const std::string& path)>;

std::vector<DiscoveredSession> findFlatStoreSessions(const std::vector<std::int32_t>& pids, const std::string& basePath,
                                                     const std::string& source, const ProjectFolderNames& projectFolders,
                                                     const TranscriptReader& transcriptReader, const DiscoveryHost& host);

std::vector<DiscoveredSession> findActiveQoderSessions(const Pids& candidatePids, const DiscoveryHost& host);
std::vector<DiscoveredSession> findActiveCodeBuddySessions(const Pids& candidatePids, const DiscoveryHost& host);
std::vector<DiscoveredSession> findActiveFactorySessions(const Pids& candidatePids, const DiscoveryHost& host);
std::vector<DiscoveredSession> findActiveGeminiSessions(const Pids& candidatePids, const DiscoveryHost& host);
std::vector<DiscoveredSession> findActiveCursorSessions(const Pids& candidatePids, const DiscoveryHost& host);

} // namespace torvel::FileStoreDiscovery
