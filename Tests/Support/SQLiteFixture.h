#pragma once

#include <sqlite3.h>

#include <string>

namespace torvel::testing {

// Builds a fixture database the way its owner would write it: the statements run in one go on a
// connection that may create the file. The error text, or empty when all of them ran.
inline std::string executeSQL(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open " + path;
    }
    char* error = nullptr;
    std::string message;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) message = error ? error : "failed";
    sqlite3_free(error);
    sqlite3_close(db);
    return message;
}

} // namespace torvel::testing
