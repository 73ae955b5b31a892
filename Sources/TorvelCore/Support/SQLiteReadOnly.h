#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace torvel {

// A connection to another program's SQLite database that can only read: the file is never
// created, the connection takes no mutex of its own (one thread at a time), and a statement waits
// up to the busy timeout while the owner writes. A database that cannot be opened gives a closed
// connection, whose statements prepare to nothing, so a reader's every failure is its empty answer.
class SQLiteReadOnly {
public:
    static constexpr int defaultBusyTimeoutMilliseconds = 1000;

    explicit SQLiteReadOnly(const std::string& path, int busyTimeoutMilliseconds = defaultBusyTimeoutMilliseconds);
    ~SQLiteReadOnly();
    SQLiteReadOnly(const SQLiteReadOnly&) = delete;
    SQLiteReadOnly& operator=(const SQLiteReadOnly&) = delete;

    explicit operator bool() const { return db != nullptr; }
    sqlite3* handle() const { return db; }

    // The column names of a table of the app's own choosing (the name goes into the statement).
    std::set<std::string> tableColumns(const std::string& table) const;

    // One prepared statement, finalised with it, before its connection closes.
    class Statement {
    public:
        Statement(const SQLiteReadOnly& connection, const std::string& sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        explicit operator bool() const { return statement != nullptr; }
        sqlite3_stmt* get() const { return statement; }

        // Parameters count from 1. Text is copied by SQLite at once, never spliced into the SQL.
        void bind(int index, const std::string& text);
        void bind(int index, std::int64_t integer);
        // True while a row is there to read.
        bool step();

        // The column's text with invalid UTF-8 replaced; none for NULL. Columns count from 0.
        std::optional<std::string> text(int column) const;
        std::optional<std::int64_t> integer(int column) const;

    private:
        sqlite3_stmt* statement = nullptr;
    };

private:
    sqlite3* db = nullptr;
};

// Binds text to a 1-based parameter with a copy SQLite makes at once (the transient binding).
void bindSQLiteText(const std::string& text, sqlite3_stmt* statement, int index);
// The column's text trimmed of white space and line breaks; none for NULL or blank text.
std::optional<std::string> nonEmptySQLiteColumnString(sqlite3_stmt* statement, int index);

} // namespace torvel
