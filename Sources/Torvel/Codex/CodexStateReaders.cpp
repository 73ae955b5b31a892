/*
 * Answers questions about Codex threads from its state database: which are archived, how a spawn
 * edge stands, and who spawned whom. The lookup of a single helper tries the rollout's first line
 * before the database, while the ancestry walk uses the database alone. The liveness rule and the
 * recursive JSON search touch no file; the search fills in a role or nickname that the database
 * columns lack. No state is kept between calls.
 */
#include "Torvel/Codex/CodexStateReaders.h"

#include "Torvel/Codex/CodexCatalogue.h"
#include "Torvel/Codex/CodexRolloutMeta.h"
#include "TorvelCore/Support/SQLiteReadOnly.h"
#include "TorvelCore/Text/Text.h"

#include <sqlite3.h>

#include <memory>

#include <sys/stat.h>

namespace torvel::CodexStateReaders {

std::string codexStatePath(const std::string& home) { return home + "/.codex/state_5.sqlite"; }

std::string codexHistoryPath(const std::string& home) { return home + "/.codex/thread_history_1.sqlite"; }

std::map<std::string, TimePoint> codexCatalogueArchivedThreads(const std::set<std::string>& among,
                                                               const std::string& statePath, TimePoint now) {
    if (among.empty()) return {};
    const std::unique_ptr<CodexCatalogue> catalogue = CodexCatalogue::open(statePath);
    if (!catalogue) return {};
    std::map<std::string, TimePoint> archived;
    for (const std::string& id : among) {
        const std::optional<CodexCatalogue::Thread> row = catalogue->thread(id);
        // A thread the catalogue does not hold is left out just like one that is not archived.
        if (!row || !row->archived) continue;
        // The rollout's own time, which discovery compares later finds with; else the read's.
        struct stat status {};
        const bool readable = row->rolloutPath && ::stat(row->rolloutPath->c_str(), &status) == 0;
        archived.emplace(id, readable ? saturatingTimePoint(status.st_mtim.tv_sec, status.st_mtim.tv_nsec) : now);
    }
    return archived;
}

std::optional<std::string> codexThreadSpawnStatus(const std::string& childThreadId, const std::string& statePath) {
    const SQLiteReadOnly db(statePath);
    SQLiteReadOnly::Statement statement(db, "SELECT status FROM thread_spawn_edges WHERE child_thread_id = ? LIMIT 1");
    if (!statement) return std::nullopt;
    statement.bind(1, childThreadId);
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

bool codexHelperIsLive(TimePoint activity, const SessionSnapshot& parent, TimePoint now) {
    if (parent.archived || parent.manuallyDone) return false;
    // Age is tested before the parent's status, so even a working parent does not keep an old
    // helper alive. Exactly 300 seconds still passes. With a quiet parent that entered its bucket
    // at 11:58, activity at 12:00 counts as live at 12:04, but at 12:06 its age of 360 seconds
    // rules it out.
    if (secondsBetween(activity, now) > helperLivenessSeconds) return false;
    if (parent.status == AgentActivity::working || parent.status == AgentActivity::workingBackground ||
        parent.status == AgentActivity::needsInput) {
        return true;
    }
    // A helper seen after its parent went quiet is still at work.
    return activity > parent.enteredBucketAt;
}

std::optional<CodexSubagentMetadata> codexSubagentMetadataFromState(sqlite3* db, const std::string& threadId) {
    if (!db) return std::nullopt;
    sqlite3_stmt* raw = nullptr;
    // The LEFT JOIN keeps an edge whose child has no row in threads: the parent is still found,
    // and the other three columns come back NULL.
    static const char* const query = "SELECT e.parent_thread_id, t.agent_role, t.agent_nickname, t.source\n"
                                     "FROM thread_spawn_edges e\n"
                                     "LEFT JOIN threads t ON t.id = e.child_thread_id\n"
                                     "WHERE e.child_thread_id = ?\n"
                                     "LIMIT 1";
    if (sqlite3_prepare_v2(db, query, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    bindSQLiteText(threadId, raw, 1);
    std::optional<CodexSubagentMetadata> found;
    if (sqlite3_step(raw) == SQLITE_ROW) {
        // Without a parent id there is no helper to describe, so the row counts as no answer.
        std::optional<std::string> parent = nonEmptySQLiteColumnString(raw, 0);
        if (parent) {
            CodexSubagentMetadata metadata{std::move(*parent), nonEmptySQLiteColumnString(raw, 1),
                                           nonEmptySQLiteColumnString(raw, 2)};
            // The source column only fills gaps: a role or nickname already read from its own
            // column stays. Text that is not a JSON object or array is passed over.
            if (const std::optional<std::string> source = nonEmptySQLiteColumnString(raw, 3)) {
                const std::optional<JSON> parsed = JSONReading::parse(*source);
                if (parsed && (parsed->is_object() || parsed->is_array())) {
                    if (!metadata.agentType) metadata.agentType = firstStringRecursively(*parsed, "agent_role");
                    if (!metadata.agentNickname) metadata.agentNickname = firstStringRecursively(*parsed, "agent_nickname");
                }
            }
            found = std::move(metadata);
        }
    }
    sqlite3_finalize(raw);
    return found;
}

std::optional<CodexSubagentMetadata> codexSubagentMetadata(const std::string& threadId,
                                                           const std::optional<std::string>& transcriptPath,
                                                           const std::string& statePath) {
    // A rollout that names a helper settles the question without opening the database; one that
    // cannot be read or names no helper falls through to the spawn edge.
    if (transcriptPath) {
        if (const std::optional<CodexRolloutMeta> meta = readCodexRolloutMeta(*transcriptPath)) {
            if (const CodexSubagentMetadata* helper = meta->kind.helperMetadata()) return *helper;
        }
    }
    const SQLiteReadOnly db(statePath);
    return codexSubagentMetadataFromState(db.handle(), threadId);
}

std::map<std::string, std::optional<CodexSubagentMetadata>> codexAncestry(const std::vector<DiscoveredSession>& finds,
                                                                           const std::string& statePath) {
    constexpr int budget = 8;
    std::map<std::string, std::optional<CodexSubagentMetadata>> memo;
    std::unique_ptr<SQLiteReadOnly> db;
    for (const DiscoveredSession& find : finds) {
        if (find.source != "codex" || !find.parentSessionId || find.parentSessionId->empty()) continue;
        if (!db) db = std::make_unique<SQLiteReadOnly>(statePath);
        std::string current = *find.parentSessionId;
        // Each find climbs from its parent until a thread has no known parent, is its own parent,
        // is already in the memo, or eight lookups are spent. If P was spawned by Q and Q has no
        // edge, the memo gains P with Q as parent and Q with no answer. The memo test also ends
        // cycles and saves finds with shared ancestors from repeating queries.
        for (int round = 0; round < budget && !memo.contains(current); ++round) {
            const auto& known = memo[current] = codexSubagentMetadataFromState(db->handle(), current);
            if (!known || known->parentThreadId == current) break;
            current = known->parentThreadId;
        }
    }
    return memo;
}

std::optional<std::string> firstStringRecursively(const JSON& in, const std::string& key) {
    if (in.is_object()) {
        // The object's own key is tried before its nested values, so
        // {"a":{"agent_role":"x"},"agent_role":"y"} gives "y" for "agent_role". A blank or
        // non-text value does not end the search.
        if (const auto found = in.find(key);
            found != in.end() && found->is_string() && !Text::trimmed(found->get_ref<const std::string&>()).empty()) {
            return found->get<std::string>();
        }
        for (const auto& [name, value] : in.items()) {
            if (std::optional<std::string> deeper = firstStringRecursively(value, key)) return deeper;
        }
        return std::nullopt;
    }
    if (in.is_array()) {
        for (const JSON& element : in) {
            if (std::optional<std::string> deeper = firstStringRecursively(element, key)) return deeper;
        }
    }
    return std::nullopt;
}

} // namespace torvel::CodexStateReaders
