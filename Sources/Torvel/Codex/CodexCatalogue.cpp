/*
 * Runs short SELECTs over Codex's SQLite data and turns the rows into plain structs. Opening
 * records which columns `threads` has, and the queries built by `thread` and `threadsUpdated`
 * adapt to that list, so a schema without a column still gives rows. Both go through one row
 * reader that depends on a fixed column order. The climb from a helper to its user thread repeats
 * two lookups, the thread row and its spawn edge. The turn check stands apart: it opens a second
 * database for the length of one call.
 */
#include "Torvel/Codex/CodexCatalogue.h"

#include "Torvel/Codex/CodexThreadClassifier.h"
#include "TorvelCore/Text/Text.h"

#include <cmath>
#include <limits>

namespace torvel {

namespace {

using Statement = SQLiteReadOnly::Statement;

// NULL and blank text read as absent; other text stays exactly as stored, bad UTF-8 replaced.
std::optional<std::string> text(const Statement& statement, int column) {
    std::optional<std::string> value = statement.text(column);
    if (!value || Text::trimmed(*value).empty()) return std::nullopt;
    return value;
}

} // namespace

CodexCatalogue::CodexCatalogue(std::unique_ptr<SQLiteReadOnly> db, std::set<std::string> columns)
    : db(std::move(db)), columns(std::move(columns)) {}

CodexCatalogue::~CodexCatalogue() = default;

// A file that opens but has no `threads` table yields no `id` column and is refused here, so the
// other methods can rely on `id` being there.
std::unique_ptr<CodexCatalogue> CodexCatalogue::open(const std::string& path) {
    auto handle = std::make_unique<SQLiteReadOnly>(path);
    if (!*handle) return nullptr;
    std::set<std::string> names = handle->tableColumns("threads");
    if (!names.contains("id")) return nullptr;
    return std::unique_ptr<CodexCatalogue>(new CodexCatalogue(std::move(handle), std::move(names)));
}

// Keeps eight positions whatever the schema, since `rows` reads by index. A table with just `id`
// and `cwd` gives "id, NULL, cwd, NULL, NULL, NULL, NULL, NULL". Reordering the names means
// renumbering the reads in `rows`.
std::string CodexCatalogue::selectList() const {
    static const char* const wanted[] = {"id", "rollout_path", "cwd", "name", "source", "thread_source", "originator", "archived"};
    std::string list;
    for (const char* column : wanted) {
        if (!list.empty()) list += ", ";
        list += columns.contains(column) ? column : "NULL";
    }
    return list;
}

std::vector<CodexCatalogue::Thread> CodexCatalogue::rows(const std::string& sql, const std::vector<std::string>& parameters,
                                                         std::optional<std::int64_t> integer) const {
    std::vector<Thread> threads;
    Statement row(*db, sql);
    if (!row) return threads;
    // SQLite numbers its placeholders from 1. Texts are bound first and the integer takes the next
    // number, so a query using both must put its integer placeholder last.
    int at = 1;
    for (const std::string& parameter : parameters) row.bind(at++, parameter);
    if (integer) row.bind(at, *integer);
    while (row.step()) {
        std::optional<std::string> id = text(row, 0);
        if (!id) continue;
        Thread thread;
        thread.id = std::move(*id);
        thread.rolloutPath = text(row, 1);
        thread.cwd = text(row, 2);
        thread.name = text(row, 3);
        thread.source = text(row, 4);
        thread.threadSource = text(row, 5);
        thread.originator = text(row, 6);
        // A NULL or a missing `archived` column counts as not archived.
        thread.archived = row.integer(7).value_or(0) != 0;
        threads.push_back(std::move(thread));
    }
    return threads;
}

std::optional<CodexCatalogue::Thread> CodexCatalogue::thread(const std::string& id) const {
    std::vector<Thread> found = rows("SELECT " + selectList() + " FROM threads WHERE id = ? LIMIT 1", {id}, std::nullopt);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

// For example, 1.9 seconds at 1000 units per second gives 1900, and -1.5 seconds at 1 gives -1.
std::optional<std::int64_t> CodexCatalogue::cutoff(double secondsSince1970, double unitsPerSecond) {
    const double value = std::trunc(secondsSince1970 * unitsPerSecond);
    // Has to come before the range tests: comparisons with NaN are false, so it would reach the
    // cast, which is undefined for it.
    if (std::isnan(value)) return std::nullopt;
    // 2^63 is exact in a double; anything at or past it (or before −2^63) is clamped.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) return std::numeric_limits<std::int64_t>::max();
    // The test is strict because -2^63 itself fits in 64 bits, while +2^63 does not.
    if (value < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::vector<CodexCatalogue::Thread> CodexCatalogue::threadsUpdated(TimePoint since, int limit) const {
    std::string column;
    double unitsPerSecond = 1;
    // Milliseconds are preferred when both columns exist. The unit must change together with the
    // column, or the cut-off would be wrong by a factor of 1000.
    if (columns.contains("updated_at_ms")) {
        column = "updated_at_ms";
        unitsPerSecond = 1000;
    } else if (columns.contains("updated_at")) {
        column = "updated_at";
    } else {
        return {};
    }
    const std::optional<std::int64_t> from = cutoff(secondsSince1970(since), unitsPerSecond);
    if (!from) return {};
    // `thread(id:)` reads a NULL `archived` as live; so must this list.
    const std::string archived = columns.contains("archived") ? " AND (archived IS NULL OR archived = 0)" : "";
    const std::string sql = "SELECT " + selectList() + " FROM threads WHERE " + column + " >= ?" + archived +
                            " ORDER BY " + column + " DESC LIMIT " + std::to_string(limit);
    return rows(sql, {}, from);
}

std::optional<std::string> CodexCatalogue::spawnParent(const std::string& ofChild) const {
    Statement statement(*db, "SELECT parent_thread_id FROM thread_spawn_edges WHERE child_thread_id = ? LIMIT 1");
    statement.bind(1, ofChild);
    if (!statement.step()) return std::nullopt;
    return text(statement, 0);
}

// Climbs one thread at a time. A recorded spawn edge outranks the thread's own kind, so a thread
// classed as the user's but spawned by another is passed over for its parent. Without an edge, a
// user thread is the answer and a helper leads on to the parent its metadata names.
std::optional<CodexCatalogue::Thread> CodexCatalogue::userAncestor(const std::string& startingAt) const {
    constexpr int budget = 8;
    std::set<std::string> visited;
    std::string current = startingAt;
    for (int examined = 1;; ++examined) {
        // Stops a loop such as A to B to A, which the checks for a thread naming itself would not
        // catch.
        if (!visited.insert(current).second) return std::nullopt;
        std::optional<Thread> found = thread(current);
        if (!found) return std::nullopt;
        const CodexThreadKind kind = CodexThreadClassifier::classifyCatalogue(found->source, found->threadSource);
        if (std::holds_alternative<CodexThreadKind::Internal>(kind.value)) return std::nullopt;
        std::optional<std::string> next;
        // An edge pointing back at the same thread is ignored, and the kind decides instead.
        if (std::optional<std::string> parent = spawnParent(current); parent && *parent != current) {
            next = std::move(parent);
        } else if (std::holds_alternative<CodexThreadKind::User>(kind.value)) {
            return found;
        } else if (const CodexSubagentMetadata* helper = kind.helperMetadata()) {
            if (helper->parentThreadId == current) return std::nullopt;
            next = helper->parentThreadId;
        } else {
            return std::nullopt;
        }
        // Tested after the user check, so the eighth thread can still be the answer; a ninth is
        // not read.
        if (examined >= budget) return std::nullopt;
        current = std::move(*next);
    }
}

// Turns with an equal start time are ordered by `rollout_ordinal`, the highest winning. No row, a
// NULL status or a failed query all answer false.
bool CodexCatalogue::latestTurnIsInProgress(const std::string& threadId, const std::string& historyPath) {
    const SQLiteReadOnly history(historyPath);
    Statement statement(history, "SELECT status FROM thread_turns WHERE thread_id = ? "
                                 "ORDER BY started_at DESC, rollout_ordinal DESC LIMIT 1");
    statement.bind(1, threadId);
    return statement.step() && text(statement, 0) == "inProgress";
}

} // namespace torvel
