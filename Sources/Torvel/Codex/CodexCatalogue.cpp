#include "Torvel/Codex/CodexCatalogue.h"

#include "Torvel/Codex/CodexThreadClassifier.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace torvel {

namespace {

sqlite3* openReadOnly(const std::string& path) {
    sqlite3* handle = nullptr;
    // Read only, and never created: a missing catalogue is simply not there.
    const int result = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        if (handle) sqlite3_close_v2(handle);
        return nullptr;
    }
    sqlite3_busy_timeout(handle, CodexCatalogue::busyTimeoutMilliseconds);
    return handle;
}

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return statement != nullptr; }
    sqlite3_stmt* get() const { return statement; }

    void bind(const std::string& text, int at) { sqlite3_bind_text(statement, at, text.c_str(), -1, SQLITE_TRANSIENT); }

private:
    sqlite3_stmt* statement = nullptr;
};

std::string validUTF8(std::string_view bytes) {
    std::string decoded;
    decoded.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) TextDecoding::append(decoded, TextDecoding::decodeMaximalSubpartAt(bytes, at));
    return decoded;
}

// NULL and blank text read as absent; other text stays exactly as stored, bad UTF-8 replaced.
std::optional<std::string> text(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    const unsigned char* bytes = sqlite3_column_text(statement, column);
    if (!bytes) return std::nullopt;
    std::string value = validUTF8({reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, column))});
    if (Text::trimmed(value).empty()) return std::nullopt;
    return value;
}

std::set<std::string> tableColumns(const std::string& table, sqlite3* db) {
    std::set<std::string> names;
    Statement statement(db, "PRAGMA table_info(" + table + ")");
    if (!statement) return names;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        if (std::optional<std::string> name = text(statement.get(), 1)) names.insert(*name);
    }
    return names;
}

} // namespace

CodexCatalogue::CodexCatalogue(sqlite3* db, std::set<std::string> columns) : db(db), columns(std::move(columns)) {}

CodexCatalogue::~CodexCatalogue() { sqlite3_close_v2(db); }

std::unique_ptr<CodexCatalogue> CodexCatalogue::open(const std::string& path) {
    sqlite3* handle = openReadOnly(path);
    if (!handle) return nullptr;
    std::set<std::string> names = tableColumns("threads", handle);
    if (!names.contains("id")) {
        sqlite3_close_v2(handle);
        return nullptr;
    }
    return std::unique_ptr<CodexCatalogue>(new CodexCatalogue(handle, std::move(names)));
}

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
    Statement statement(db, sql);
    if (!statement) return threads;
    int at = 1;
    for (const std::string& parameter : parameters) statement.bind(parameter, at++);
    if (integer) sqlite3_bind_int64(statement.get(), at, *integer);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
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
        thread.archived = sqlite3_column_type(row, 7) != SQLITE_NULL && sqlite3_column_int64(row, 7) != 0;
        threads.push_back(std::move(thread));
    }
    return threads;
}

std::optional<CodexCatalogue::Thread> CodexCatalogue::thread(const std::string& id) const {
    std::vector<Thread> found = rows("SELECT " + selectList() + " FROM threads WHERE id = ? LIMIT 1", {id}, std::nullopt);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::optional<std::int64_t> CodexCatalogue::cutoff(double secondsSince1970, double unitsPerSecond) {
    const double value = std::trunc(secondsSince1970 * unitsPerSecond);
    if (std::isnan(value)) return std::nullopt;
    // 2^63 is exact in a double; anything at or past it (or before −2^63) is clamped.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) return std::numeric_limits<std::int64_t>::max();
    if (value < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::vector<CodexCatalogue::Thread> CodexCatalogue::threadsUpdated(TimePoint since, int limit) const {
    std::string column;
    double unitsPerSecond = 1;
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
    Statement statement(db, "SELECT parent_thread_id FROM thread_spawn_edges WHERE child_thread_id = ? LIMIT 1");
    if (!statement) return std::nullopt;
    statement.bind(ofChild, 1);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return text(statement.get(), 0);
}

std::optional<CodexCatalogue::Thread> CodexCatalogue::userAncestor(const std::string& startingAt) const {
    constexpr int budget = 8;
    std::set<std::string> visited;
    std::string current = startingAt;
    for (int examined = 1;; ++examined) {
        if (!visited.insert(current).second) return std::nullopt;
        std::optional<Thread> found = thread(current);
        if (!found) return std::nullopt;
        const CodexThreadKind kind = CodexThreadClassifier::classifyCatalogue(found->source, found->threadSource);
        if (std::holds_alternative<CodexThreadKind::Internal>(kind.value)) return std::nullopt;
        std::optional<std::string> next;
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
        if (examined >= budget) return std::nullopt;
        current = std::move(*next);
    }
}

bool CodexCatalogue::latestTurnIsInProgress(const std::string& threadId, const std::string& historyPath) {
    sqlite3* handle = openReadOnly(historyPath);
    if (!handle) return false;
    bool inProgress = false;
    {
        Statement statement(handle, "SELECT status FROM thread_turns WHERE thread_id = ? "
                                    "ORDER BY started_at DESC, rollout_ordinal DESC LIMIT 1");
        if (statement) {
            statement.bind(threadId, 1);
            inProgress = sqlite3_step(statement.get()) == SQLITE_ROW && text(statement.get(), 0) == "inProgress";
        }
    }
    sqlite3_close_v2(handle);
    return inProgress;
}

} // namespace torvel
