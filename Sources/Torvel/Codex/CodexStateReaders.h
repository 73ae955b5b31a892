#pragma once

#include "Torvel/Codex/CodexSubagentMetadata.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

// Readers of Codex's state database beside the thread catalogue, and the sub-agent liveness rule
// they serve. Every failure reads as an absent answer; any thread may call them.
namespace torvel::CodexStateReaders {

// Sub-agent activity older than this no longer counts as running.
inline constexpr double helperLivenessSeconds = 300;

// "<home>/.codex/state_5.sqlite" and "<home>/.codex/thread_history_1.sqlite".
std::string codexStatePath(const std::string& home);
std::string codexHistoryPath(const std::string& home);

// Of these thread ids, those the state database marks archived, each with its rollout's
// modification time, or `now` (the time of the read) when that cannot be read; empty when the set
// is empty or the database cannot be read. Off the main thread.
std::map<std::string, TimePoint> codexCatalogueArchivedThreads(const std::set<std::string>& among,
                                                               const std::string& statePath, TimePoint now);

// The status of the thread's spawn edge exactly as stored; none without an edge or for NULL.
std::optional<std::string> codexThreadSpawnStatus(const std::string& childThreadId, const std::string& statePath);

// Whether a sub-agent last active at `activity` still runs under that parent card.
bool codexHelperIsLive(TimePoint activity, const SessionSnapshot& parent, TimePoint now);

// The thread that spawned this one, with the helper's role and nickname: from the rollout's first
// line when it names a helper, else from the spawn edge in the state database.
std::optional<CodexSubagentMetadata> codexSubagentMetadata(const std::string& threadId,
                                                           const std::optional<std::string>& transcriptPath,
                                                           const std::string& statePath);
// The database step alone, on a connection the caller holds open.
std::optional<CodexSubagentMetadata> codexSubagentMetadataFromState(sqlite3* db, const std::string& threadId);

// The spawn ancestry of every helper find, at most eight threads up each, read on one connection
// so the main thread only looks answers up. Absent answers are kept too.
std::map<std::string, std::optional<CodexSubagentMetadata>> codexAncestry(const std::vector<DiscoveredSession>& finds,
                                                                           const std::string& statePath);

// The first non-blank text under `key`, depth first in member order, as stored.
std::optional<std::string> firstStringRecursively(const JSON& in, const std::string& key);

} // namespace torvel::CodexStateReaders
