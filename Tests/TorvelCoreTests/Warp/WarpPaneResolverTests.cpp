/*
 * Checks how the terminal panes open in a folder are found in Warp's SQLite database. A helper
 * builds a small database in a temporary folder, the resolver reads it by path, and its answer is
 * either a list of matches or an error. The fixture places panes so that each ranking rule, each
 * missing link between tables and each spelling of a folder decides at least one result. The last
 * test covers the path and URI helpers without a database.
 */
#include "TorvelCore/Warp/WarpPaneResolver.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

using namespace torvel;

namespace {

// Warp's five tables with the columns the resolver reads.
void makeDatabase(const std::string& path, const std::string& rows) {
    sqlite3* database = nullptr;
    // The helper returns void because the ASSERT macros leave the enclosing function with a plain
    // return.
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    const std::string schema =
        "CREATE TABLE windows (id INTEGER PRIMARY KEY, active_tab_index INTEGER);"
        "CREATE TABLE tabs (id INTEGER PRIMARY KEY, window_id INTEGER);"
        "CREATE TABLE pane_nodes (id INTEGER PRIMARY KEY, tab_id INTEGER);"
        "CREATE TABLE pane_leaves (pane_node_id INTEGER, kind TEXT, is_focused INTEGER);"
        "CREATE TABLE terminal_panes (id INTEGER PRIMARY KEY, uuid BLOB, cwd TEXT, is_active INTEGER);";
    ASSERT_EQ(sqlite3_exec(database, (schema + rows).c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
}

// An error also comes out as an empty list here, so the tests about errors look into the
// resolution itself.
std::vector<WarpPaneMatch> matchesOf(const WarpPaneResolver::Resolution& resolution) {
    const auto* matches = std::get_if<std::vector<WarpPaneMatch>>(&resolution);
    return matches ? *matches : std::vector<WarpPaneMatch>{};
}

// The gaps are deliberate: node 104 points to tab 99, which has no row, and panes 105 and 106 have
// no node at all. Pane 101 has a NULL uuid and a trailing slash, and the leaf of pane 103 is
// focused but not a terminal.
const char* fixtureRows =
    // Window 1 with three tabs (ids 10, 11, 12), the third active; window 2 with one.
    "INSERT INTO windows VALUES (1, 2), (2, 0);"
    "INSERT INTO tabs VALUES (10, 1), (11, 1), (12, 1), (20, 2);"
    "INSERT INTO pane_nodes VALUES (100, 12), (101, 10), (102, 20), (103, 11), (104, 99);"
    "INSERT INTO pane_leaves VALUES (100, 'terminal', 0), (101, 'terminal', 1), (103, 'other', 1);"
    "INSERT INTO terminal_panes VALUES"
    " (100, x'0AFF', '/work/proj', 0),"
    " (101, NULL, '/work/proj/', 0),"
    " (102, x'01', '/work/proj', 1),"
    " (103, x'02', '/work/proj', 0),"
    " (104, x'03', '/tmp/a/', 0),"
    " (105, x'04', '/Work/Proj', 0),"
    " (106, x'05', '/work/other', 1);";

} // namespace

TEST(WarpPaneResolver, findsThePanesOfAFolderBestFirst) {
    const torvel::testing::TemporaryFolder folder("torvel-warp");
    // A path with the characters a URI would misread.
    const std::string path = folder.file("odd #1 %2 ?3.sqlite");
    makeDatabase(path, fixtureRows);
    const WarpPaneResolver resolver(path);

    // The blanks around the folder are trimmed, and the form with a trailing slash is searched
    // too; otherwise pane 101 would be missed.
    const std::vector<WarpPaneMatch> matches = matchesOf(resolver.resolve("  /work/proj  "));
    std::vector<std::int64_t> order;
    for (const WarpPaneMatch& match : matches) order.push_back(match.paneId);
    // Active first (102), then focused (101), then the newest (103 before 100); 105 differs in case.
    EXPECT_EQ(order, (std::vector<std::int64_t>{102, 101, 103, 100}));

    // Pane 100 sits in tab 12, the last of tabs 10, 11 and 12 in window 1, so its index is 2 of 3
    // and equals the window's active index. The blob x'0AFF' is given as uppercase hex.
    const WarpPaneMatch third{"0AFF", 100, 12, 1, "/work/proj", 2, 3, true, false, false};
    EXPECT_EQ(matches.back(), third) << "the third tab of a window whose active index is 2";
    EXPECT_EQ(matches[1].paneUUID, "") << "a NULL uuid";
    EXPECT_TRUE(matches[1].isPaneFocused);
    EXPECT_FALSE(matches[2].isPaneFocused) << "a leaf of another kind is no terminal leaf";
    // Pane 103 is in tab 11, index 1 of the same window, whose active index is 2.
    EXPECT_EQ(matches[2].tabIndexInWindow, 1);
    EXPECT_FALSE(matches[2].isActiveTab);

    // The pane is stored as "/tmp/a/" and found without the slash. It keeps the tab id of its
    // node, while window, index and count fall back to 0 for want of a tab row.
    const std::vector<WarpPaneMatch> orphan = matchesOf(resolver.resolve("/tmp/a"));
    ASSERT_EQ(orphan.size(), 1u);
    EXPECT_EQ(orphan[0].tabId, 99);
    EXPECT_EQ(orphan[0].windowDbId, 0);
    EXPECT_EQ(orphan[0].tabIndexInWindow, 0);
    EXPECT_EQ(orphan[0].tabCountInWindow, 0);
    EXPECT_TRUE(orphan[0].isActiveTab) << "a pane without a tab row counts as the active tab";

    // The answer is a bool or an error, and std::get throws on the wrong one, so these lines also
    // prove that no error occurred. A folder without panes is a plain false.
    EXPECT_EQ(std::get<bool>(resolver.isActiveTab("/work/proj")), true);
    EXPECT_EQ(std::get<bool>(resolver.isActiveTab("/nowhere")), false);
}

TEST(WarpPaneResolver, reportsAMissingDatabaseAndNeedsNoneForABlankFolder) {
    const WarpPaneResolver resolver("/nonexistent/warp.sqlite");
    // A blank folder is answered before the database is looked for, so the missing file does not
    // matter here.
    EXPECT_TRUE(matchesOf(resolver.resolve("   ")).empty());
    EXPECT_EQ(std::get<WarpPaneResolverError>(resolver.resolve("/work/proj")),
              (WarpPaneResolverError{WarpPaneResolverError::Kind::sqliteFileMissing, "/nonexistent/warp.sqlite"}));

    const torvel::testing::TemporaryFolder folder("torvel-warp");
    // The file exists but is not SQLite, so the error must differ from the one for a missing file.
    // Its exact kind is left open.
    const std::string garbage = folder.write("warp.sqlite", "not a database at all, just text long enough to look");
    const WarpPaneResolver::Resolution broken = WarpPaneResolver(garbage).resolve("/work/proj");
    ASSERT_TRUE(std::holds_alternative<WarpPaneResolverError>(broken));
    EXPECT_NE(std::get<WarpPaneResolverError>(broken).kind, WarpPaneResolverError::Kind::sqliteFileMissing);
}

TEST(WarpPaneResolver, writesFolderFormsAndTheReadOnlyURI) {
    EXPECT_EQ(WarpPaneResolver::cwdVariants("/tmp/proj"), (std::set<std::string>{"/tmp/proj", "/tmp/proj/"}));
    EXPECT_EQ(WarpPaneResolver::cwdVariants(" /tmp/a/ "), (std::set<std::string>{"/tmp/a", "/tmp/a/"}));
    // The root is kept as it is and not trimmed to nothing; its second form is then "//".
    EXPECT_EQ(WarpPaneResolver::cwdVariants("/"), (std::set<std::string>{"/", "//"}));
    EXPECT_TRUE(WarpPaneResolver::cwdVariants(" \n").empty());
    // Slashes stay, but a raw ? would start the query, a # the fragment and a % an escape, and
    // SQLite would open another path. The added mode=ro opens the database for reading only.
    EXPECT_EQ(WarpPaneResolver::fileURI("/a b/#c/%d?.db"), "file:///a%20b/%23c/%25d%3F.db?mode=ro");
    // Ordinary folders of a test machine are case-sensitive; so is a question nothing can answer.
    EXPECT_FALSE(WarpPaneResolver::isCaseInsensitivePath("/tmp/does/not/exist/yet"));
    // Only the end is compared, because the part before it depends on the user's home folder.
    EXPECT_TRUE(WarpPaneResolver::defaultSQLitePath().ends_with("/.local/state/warp-terminal/warp.sqlite"));
}
