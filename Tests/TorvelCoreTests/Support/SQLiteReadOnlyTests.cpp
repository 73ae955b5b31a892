/*
 * Checks a read-only SQLite wrapper against a real database file that the fixture fills first. A
 * statement is prepared on the connection, bound, stepped, and then read column by column, with
 * NULL coming back as no value. Failures show as a false connection, statement or step rather than
 * as exceptions. The tests also make sure that neither the data nor the file system is changed.
 */
#include "TorvelCore/Support/SQLiteReadOnly.h"

#include "Support/SQLiteFixture.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace torvel;
using torvel::testing::executeSQL;

TEST(SQLiteReadOnly, readsRowsWithBoundTextAndNeverWrites) {
    const torvel::testing::TemporaryFolder folder("torvel-sqlite");
    const std::string path = folder.file("store.db");
    // The doubled quote puts one quote into the id. X'41FF42' is the letter A, a byte that is
    // invalid in UTF-8, and B, stored as text. An empty result means the SQL ran without an error.
    ASSERT_EQ(executeSQL(path, "CREATE TABLE notes (id TEXT, body TEXT, size INTEGER);"
                               "INSERT INTO notes VALUES ('a''; DROP TABLE notes; --', '  padded\n', 7);"
                               "INSERT INTO notes VALUES ('blank', ' \t\n', NULL);"
                               "INSERT INTO notes VALUES ('null', NULL, 3);"
                               "INSERT INTO notes VALUES ('bad', CAST(X'41FF42' AS TEXT), 1);"),
              "");

    const SQLiteReadOnly db(path);
    ASSERT_TRUE(db);
    EXPECT_EQ(db.tableColumns("notes"), (std::set<std::string>{"id", "body", "size"}));
    EXPECT_TRUE(db.tableColumns("missing").empty());

    struct Case {
        std::string id;
        std::optional<std::string> raw;
        // The raw text keeps its white space; this one is trimmed, and has no value when nothing
        // is left.
        std::optional<std::string> nonEmpty;
        std::optional<std::int64_t> size;
    };
    const std::vector<Case> cases = {
        // A quote in bound text is data, not SQL.
        {"a'; DROP TABLE notes; --", "  padded\n", "padded", 7},
        {"blank", " \t\n", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, 3},
        {"bad", "A\xEF\xBF\xBD" "B", "A\xEF\xBF\xBD" "B", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SQLiteReadOnly::Statement statement(db, "SELECT body, size FROM notes WHERE id = ?");
        ASSERT_TRUE(statement);
        // Parameters count from 1, but the columns read below count from 0.
        statement.bind(1, c.id);
        ASSERT_TRUE(statement.step());
        EXPECT_EQ(statement.text(0), c.raw);
        EXPECT_EQ(nonEmptySQLiteColumnString(statement.get(), 0), c.nonEmpty);
        EXPECT_EQ(statement.integer(1), c.size);
        // Each id occurs once, so a second step finds no row.
        EXPECT_FALSE(statement.step());
    }

    SQLiteReadOnly::Statement write(db, "DELETE FROM notes");
    // False is also what step gives when the rows run out, so the count below is the real proof
    // that all four rows are still there.
    EXPECT_FALSE(write.step());
    SQLiteReadOnly::Statement count(db, "SELECT count(*) FROM notes");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.integer(0), 4) << "the connection cannot write";
}

TEST(SQLiteReadOnly, aMissingDatabaseStaysMissingAndAnswersNothing) {
    const torvel::testing::TemporaryFolder folder("torvel-sqlite");
    const std::string path = folder.file("absent.db");
    const SQLiteReadOnly db(path);
    EXPECT_FALSE(db);
    // SQLite's plain open call would create a missing file; opening through this class must not.
    EXPECT_FALSE(std::filesystem::exists(path));
    SQLiteReadOnly::Statement statement(db, "SELECT 1");
    EXPECT_FALSE(statement);
    // Binding, stepping and reading must be harmless on a statement that was never prepared.
    statement.bind(1, std::string("x"));
    EXPECT_FALSE(statement.step());
    EXPECT_EQ(statement.text(0), std::nullopt);

    const std::string notADatabase = folder.write("text.db", "plain words, not a database");
    // SQLite may not look at a file's content until the first statement needs it, so the test
    // judges the step and not the connection.
    const SQLiteReadOnly garbled(notADatabase);
    EXPECT_FALSE(SQLiteReadOnly::Statement(garbled, "SELECT * FROM sqlite_master").step());
}
