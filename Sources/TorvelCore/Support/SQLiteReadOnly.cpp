/*
 * Opens a SQLite file for reading and wraps prepared statements, so that a failed open or prepare
 * leaves a null handle which the later calls check for. Text that is read passes through one
 * helper that makes it valid UTF-8. Parameters are bound before the first step, and columns are
 * read after a step that gave a row.
 */
#include "TorvelCore/Support/SQLiteReadOnly.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Text/TextDecoding.h"

#include <sqlite3.h>

namespace torvel {

namespace {

std::string validUTF8(std::string_view bytes) {
    if (Text::isValidUTF8(bytes)) return std::string(bytes);
    std::string decoded;
    decoded.reserve(bytes.size());
    // The loop has no step of its own: it relies on the decoding call to move `at` past the bytes
    // it used.
    for (std::size_t at = 0; at < bytes.size();) TextDecoding::append(decoded, TextDecoding::decodeMaximalSubpartAt(bytes, at));
    return decoded;
}

std::optional<std::string> columnText(sqlite3_stmt* statement, int column) {
    if (!statement || sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    // The type is tested before this call, which may convert the value and so change the type
    // reported. The byte count is asked for after it, so that it is the length of the UTF-8 text.
    const unsigned char* bytes = sqlite3_column_text(statement, column);
    if (!bytes) return std::nullopt;
    return validUTF8({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))});
}

} // namespace

SQLiteReadOnly::SQLiteReadOnly(const std::string& path, int busyTimeoutMilliseconds) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed to
        // free it; `db` stays null.
        if (handle) sqlite3_close_v2(handle);
        return;
    }
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    db = handle;
}

SQLiteReadOnly::~SQLiteReadOnly() {
    if (db) sqlite3_close_v2(db);
}

std::set<std::string> SQLiteReadOnly::tableColumns(const std::string& table) const {
    std::set<std::string> names;
    // Column 1 of each row is the column's name. An unknown table gives no rows, and so an empty
    // set.
    Statement statement(*this, "PRAGMA table_info(" + table + ")");
    while (statement.step()) {
        if (std::optional<std::string> name = nonEmptySQLiteColumnString(statement.get(), 1)) names.insert(*name);
    }
    return names;
}

SQLiteReadOnly::Statement::Statement(const SQLiteReadOnly& connection, const std::string& sql) {
    if (!connection.db) return;
    if (sqlite3_prepare_v2(connection.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}

// Finalising a null statement does nothing, so a failed prepare needs no test here.
SQLiteReadOnly::Statement::~Statement() { sqlite3_finalize(statement); }

void SQLiteReadOnly::Statement::bind(int index, const std::string& text) {
    if (statement) bindSQLiteText(text, statement, index);
}

void SQLiteReadOnly::Statement::bind(int index, std::int64_t integer) {
    if (statement) sqlite3_bind_int64(statement, index, integer);
}

// The end of the rows, a busy database and an error all give false, so a reading loop ends alike
// for each.
bool SQLiteReadOnly::Statement::step() { return statement && sqlite3_step(statement) == SQLITE_ROW; }

std::optional<std::string> SQLiteReadOnly::Statement::text(int column) const { return columnText(statement, column); }

std::optional<std::int64_t> SQLiteReadOnly::Statement::integer(int column) const {
    // NULL is told apart first, because SQLite would read it as 0.
    if (!statement || sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(statement, column);
}

void bindSQLiteText(const std::string& text, sqlite3_stmt* statement, int index) {
    sqlite3_bind_text(statement, index, text.c_str(), -1, SQLITE_TRANSIENT);
}

std::optional<std::string> nonEmptySQLiteColumnString(sqlite3_stmt* statement, int index) {
    std::optional<std::string> text = columnText(statement, index);
    if (!text) return std::nullopt;
    std::string trimmed(Text::trimmed(*text));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

} // namespace torvel
