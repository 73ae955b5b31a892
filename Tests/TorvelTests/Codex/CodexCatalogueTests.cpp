/*
 * Runs the Codex catalogue's readers against small SQLite files made on the spot: lookups by id,
 * lists of recent threads, walks up to a parent, turn status, reads on a pool thread and archive
 * times. Tests write their databases through execute, which closes its connection again, so the
 * readers meet finished files. Several tests share the rows of stateCatalogue and add to or change
 * them before reading. Each test that needs files has a temporary folder of its own.
 */
#include "Torvel/Codex/CodexCatalogue.h"
#include "Torvel/Codex/CodexCatalogueTask.h"
#include "Torvel/Codex/CodexStateReaders.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace torvel {
namespace {

using Thread = CodexCatalogue::Thread;

// Opens its own connection and creates the file if there is none, as sqlite3_open does. A failed
// open marks the test failed but returns from this function alone, so the caller runs on; a failed
// statement still reaches the clean-up below.
void execute(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite leaves error null when it has no message, and a null char pointer must not be
    // streamed.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A state catalogue as Codex writes it: a live thread, an archived one, one whose `archived` is
// NULL, a helper spawned by the first, and blank and odd values.
std::string stateCatalogue(const testing::TemporaryFolder& folder, const std::string& columns = "") {
    const std::string path = folder.file("state_5.sqlite");
    // The inserts name no columns, so a row must give its nine values in table order. The last is
    // in milliseconds: 5000 is five seconds after the epoch, which the cut-offs in the tests count
    // on.
    execute(path, "CREATE TABLE threads (id TEXT, rollout_path TEXT, cwd TEXT, name TEXT, source TEXT, "
                  "thread_source TEXT, originator TEXT, archived INTEGER, updated_at_ms INTEGER" + columns + ");"
                  "CREATE TABLE thread_spawn_edges (parent_thread_id TEXT, child_thread_id TEXT);"
                  "INSERT INTO threads VALUES ('t-live', '/r/live.jsonl', '/w', 'Live', 'cli', NULL, 'codex_cli', 0, 5000);"
                  "INSERT INTO threads VALUES ('t-archived', '/r/old.jsonl', NULL, NULL, 'cli', NULL, NULL, 1, 6000);"
                  "INSERT INTO threads VALUES ('t-null', '/r/null.jsonl', '  ', NULL, 'vscode', NULL, NULL, NULL, 7000);"
                  "INSERT INTO threads VALUES ('t-helper', '/r/help.jsonl', '/w', NULL, "
                  "'{\"subagent\":{\"thread_spawn\":{\"parent_thread_id\":\"t-live\"}}}', NULL, NULL, 0, 4000);"
                  "INSERT INTO threads VALUES ('   ', '/r/blank.jsonl', NULL, NULL, 'cli', NULL, NULL, 0, 8000);"
                  "INSERT INTO threads VALUES ('t-internal', NULL, NULL, NULL, 'internal_compact', NULL, NULL, 0, 100);"
                  "INSERT INTO thread_spawn_edges VALUES ('t-live', 't-helper');");
    return path;
}

TEST(CodexCatalogue, readsThreadsByIdWithBlankAndMissingValuesAbsent) {
    testing::TemporaryFolder folder("codex-catalogue");
    const auto catalogue = CodexCatalogue::open(stateCatalogue(folder));
    ASSERT_TRUE(catalogue);
    // Comparing whole threads also checks that the NULL thread_source comes back as nullopt and
    // not as empty text.
    EXPECT_EQ(catalogue->thread("t-live"),
              (Thread{"t-live", "/r/live.jsonl", "/w", "Live", "cli", std::nullopt, "codex_cli", false}));
    const auto null = catalogue->thread("t-null");
    ASSERT_TRUE(null);
    EXPECT_FALSE(null->archived) << "NULL reads as live";
    EXPECT_EQ(null->cwd, std::nullopt) << "blank text reads as absent";
    EXPECT_TRUE(catalogue->thread("t-archived")->archived);
    EXPECT_FALSE(catalogue->thread("   ")) << "a row without a usable id is skipped";
    EXPECT_FALSE(catalogue->thread("nope"));
    // The id is bound, never spliced into the statement.
    EXPECT_FALSE(catalogue->thread("x' OR '1'='1"));
}

TEST(CodexCatalogue, listsRecentLiveThreadsNewestFirstIncludingThoseWithoutAnArchivedValue) {
    testing::TemporaryFolder folder("codex-catalogue");
    const auto catalogue = CodexCatalogue::open(stateCatalogue(folder));
    ASSERT_TRUE(catalogue);
    std::vector<std::string> ids;
    // The cut-off is inclusive: four seconds become 4000 ms, and t-helper was updated at exactly
    // 4000. The blank id at 8000 and the archived thread at 6000 drop out, which leaves 7000, 5000
    // and 4000 in that order.
    for (const Thread& thread : catalogue->threadsUpdated(TimePoint{} + std::chrono::seconds(4), 64)) ids.push_back(thread.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"t-null", "t-live", "t-helper"}));
    // The limit is the database's: the newest row, without a usable id, takes a place of its own.
    EXPECT_EQ(catalogue->threadsUpdated(TimePoint{} + std::chrono::seconds(4), 2).size(), 1u);
    EXPECT_TRUE(catalogue->threadsUpdated(TimePoint{} + std::chrono::hours(1), 64).empty());
    // With no real cut-off t-internal, updated at 100 ms, joins the three threads listed above.
    // The archived row and the blank id still stay out.
    EXPECT_EQ(catalogue->threadsUpdated(TimePoint::min(), 64).size(), 4u) << "a distant cut-off is clamped, not undefined";
}

// The cut-off is seconds times units, with the fraction dropped and the result held within the
// signed 64-bit range; NaN gives none.
TEST(CodexCatalogue, convertsCutOffsWithinSixtyFourBits) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        double seconds;
        double units;
        std::optional<std::int64_t> cutoff;
    };
    // 1.9999 × 1000 is 1999.9 and gives 1999, while -1.5 gives -1, so rounding goes toward zero
    // and not down. 9.3e15 × 1000 is finite, but at 9.3e18 it lies just above the 64-bit maximum
    // of about 9.22e18. It has to be caught before the cast, since converting an out-of-range
    // double to an integer is undefined.
    const std::vector<Case> cases{
        {1.9999, 1000, 1999},       {-1.5, 1, -1},
        {1e300, 1000, max},         {-1e300, 1000, min},
        {INFINITY, 1, max},         {-INFINITY, 1000, min},
        {NAN, 1000, std::nullopt},  {9.3e15, 1000, max},
    };
    for (const Case& c : cases) EXPECT_EQ(CodexCatalogue::cutoff(c.seconds, c.units), c.cutoff) << c.seconds;
}

// A threads table with an id column is all that opening needs. What rests on another column or
// table comes back absent or empty when that is missing.
TEST(CodexCatalogue, toleratesOtherSchemas) {
    testing::TemporaryFolder folder("codex-catalogue");
    const std::string seconds = folder.file("seconds.sqlite");
    // updated_at counts seconds, not milliseconds, so the cut-off must be taken as 15 and not
    // 15000: b at 20 passes and a at 10 does not.
    execute(seconds, "CREATE TABLE threads (id TEXT, source TEXT, updated_at INTEGER);"
                     "INSERT INTO threads VALUES ('a', 'cli', 10), ('b', 'cli', 20);");
    const auto old = CodexCatalogue::open(seconds);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->thread("a"), (Thread{"a", {}, {}, {}, "cli", {}, {}, false}));
    EXPECT_EQ(old->threadsUpdated(TimePoint{} + std::chrono::seconds(15), 64).size(), 1u) << "no archiving recorded";

    const std::string untimed = folder.file("untimed.sqlite");
    execute(untimed, "CREATE TABLE threads (id TEXT); INSERT INTO threads VALUES ('a');");
    // Without a time column nothing can be called recent, so the list is empty although the row
    // exists and the cut-off is the epoch itself.
    EXPECT_TRUE(CodexCatalogue::open(untimed)->threadsUpdated(TimePoint{}, 64).empty());
    EXPECT_FALSE(CodexCatalogue::open(untimed)->spawnParent("a")) << "no spawn edge table";

    const std::string noId = folder.file("noid.sqlite");
    execute(noId, "CREATE TABLE threads (name TEXT);");
    const std::string noTable = folder.file("notable.sqlite");
    execute(noTable, "CREATE TABLE other (id TEXT);");
    // SQLite reads a file's header at first use, so merely opening a connection to this text
    // succeeds. The catalogue has to query the file before it can refuse it.
    const std::string garbage = folder.write("garbage.sqlite", "not a database at all, not at all, no");
    for (const std::string& path : {noId, noTable, garbage}) EXPECT_FALSE(CodexCatalogue::open(path)) << path;

    // Neither the file nor its folder exists. Both readers run before the existence checks, so a
    // file or folder made by either of them would show.
    const std::string missing = folder.file(".codex/state_5.sqlite");
    EXPECT_FALSE(CodexCatalogue::open(missing));
    EXPECT_FALSE(CodexCatalogue::latestTurnIsInProgress("a", missing));
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a missing catalogue is never created";
    EXPECT_FALSE(std::filesystem::exists(folder.file(".codex")));
}

// spawnParent gives one step up. userAncestor repeats such steps until it meets a thread the user
// started, and gives nothing when the walk ends elsewhere or runs too long.
TEST(CodexCatalogue, walksUpToTheThreadTheUserStarted) {
    testing::TemporaryFolder folder("codex-catalogue");
    const std::string path = stateCatalogue(folder);
    // c1 and c2 name each other as parent and self names itself, all in the source JSON. They get
    // no spawn edge, so these walks rest on the JSON alone.
    execute(path, "INSERT INTO threads VALUES ('c1', NULL, NULL, NULL, "
                  "'{\"subagent\":{\"thread_spawn\":{\"parent_thread_id\":\"c2\"}}}', NULL, NULL, 0, 1);"
                  "INSERT INTO threads VALUES ('c2', NULL, NULL, NULL, "
                  "'{\"subagent\":{\"thread_spawn\":{\"parent_thread_id\":\"c1\"}}}', NULL, NULL, 0, 1);"
                  "INSERT INTO threads VALUES ('self', NULL, NULL, NULL, "
                  "'{\"subagent\":{\"thread_spawn\":{\"parent_thread_id\":\"self\"}}}', NULL, NULL, 0, 1);"
                  "INSERT INTO threads VALUES ('under-internal', NULL, NULL, NULL, 'cli', NULL, NULL, 0, 1);"
                  "INSERT INTO thread_spawn_edges VALUES ('t-internal', 'under-internal');");
    // A chain of nine helpers is one too long for the walk's budget of eight threads.
    std::string chain;
    // Each thread is spawned by the next higher number, so h1 lies deepest and h10 is the user's
    // own. From h1 the walk would pass ten threads; from h3 it passes h3 to h10, which is eight
    // and just fits.
    for (int at = 1; at <= 9; ++at) {
        chain += "INSERT INTO threads VALUES ('h" + std::to_string(at) + "', NULL, NULL, NULL, 'cli', NULL, NULL, 0, 1);";
        chain += "INSERT INTO thread_spawn_edges VALUES ('h" + std::to_string(at + 1) + "', 'h" + std::to_string(at) + "');";
    }
    // The loop's last round writes an edge to h10 but no row for it. Without this row the walk
    // from h3 would have no thread to end on.
    chain += "INSERT INTO threads VALUES ('h10', NULL, NULL, NULL, 'cli', NULL, NULL, 0, 1);";
    execute(path, chain);
    const auto catalogue = CodexCatalogue::open(path);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->spawnParent("t-helper"), "t-live");
    EXPECT_EQ(catalogue->userAncestor("t-helper")->id, "t-live");
    EXPECT_EQ(catalogue->userAncestor("t-live")->id, "t-live");
    EXPECT_FALSE(catalogue->userAncestor("c1")) << "a cycle";
    EXPECT_FALSE(catalogue->userAncestor("self"));
    // The source of under-internal is plain cli, so it would pass for a thread of the user's own
    // if the edge were not looked at first.
    EXPECT_FALSE(catalogue->userAncestor("under-internal")) << "a spawn edge is followed first, into an internal thread";
    EXPECT_FALSE(catalogue->userAncestor("h1"));
    EXPECT_EQ(catalogue->userAncestor("h3")->id, "h10") << "eight threads, the last one the user's";
    EXPECT_FALSE(catalogue->userAncestor("nope"));
}

TEST(CodexCatalogue, tellsWhetherTheLatestTurnIsInProgress) {
    testing::TemporaryFolder folder("codex-catalogue");
    const std::string history = folder.file("thread_history_1.sqlite");
    // The turn with the greatest started_at is the latest. For a that is the one at 2, in
    // progress; for b both started at 2, so ordinal 2 wins and its status is completed. An earlier
    // turn still marked inProgress must not count.
    execute(history, "CREATE TABLE thread_turns (thread_id TEXT, status TEXT, started_at INTEGER, rollout_ordinal INTEGER);"
                     "INSERT INTO thread_turns VALUES ('a', 'completed', 1, 1), ('a', 'inProgress', 2, 1);"
                     "INSERT INTO thread_turns VALUES ('b', 'inProgress', 2, 1), ('b', 'completed', 2, 2);"
                     "INSERT INTO thread_turns VALUES ('c', 'inprogress', 3, 1);");
    EXPECT_TRUE(CodexCatalogue::latestTurnIsInProgress("a", history));
    EXPECT_FALSE(CodexCatalogue::latestTurnIsInProgress("b", history)) << "the later ordinal decides a tie";
    EXPECT_FALSE(CodexCatalogue::latestTurnIsInProgress("c", history)) << "case counts";
    EXPECT_FALSE(CodexCatalogue::latestTurnIsInProgress("none", history));
    EXPECT_FALSE(CodexCatalogue::latestTurnIsInProgress("a", stateCatalogue(folder))) << "no turns table";
}

TEST(CodexCatalogue, readsOnAPoolThreadAndAnswersOnTheCallersThread) {
    testing::TemporaryFolder folder("codex-catalogue");
    const std::string path = stateCatalogue(folder);
    // The context lives on this thread, and the answer is expected here, delivered while the event
    // loop runs below.
    QObject context;
    // Written on the pool thread and read on this one, hence atomic. answeredOn and answer are
    // touched on this thread alone and need no such care.
    std::atomic<QThread*> readOn{nullptr};
    // The outer optional tells whether an answer has come, the inner one whether the thread was
    // found. One level could not tell a missing thread from a read still under way.
    std::optional<std::optional<Thread>> answer;
    QThread* answeredOn = nullptr;
    CodexCatalogueTask::read<std::optional<Thread>>(
        path,
        [&](const CodexCatalogue* catalogue) {
            readOn = QThread::currentThread();
            // The catalogue is null when the database could not be opened. The read function runs
            // even then and must check for it.
            return catalogue ? catalogue->thread("t-live") : std::nullopt;
        },
        &context,
        [&](std::optional<Thread> thread) {
            answeredOn = QThread::currentThread();
            answer = std::move(thread);
        });
    // This has to be an ASSERT, because the next check dereferences the answer.
    ASSERT_TRUE(testing::runEventLoopUntil([&] { return answer.has_value(); }));
    EXPECT_EQ((*answer)->id, "t-live");
    EXPECT_NE(readOn.load(), QThread::currentThread());
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // A database that is not there must still lead to an answer, or a caller waiting for one would
    // wait for ever.
    bool missingAnswered = false;
    CodexCatalogueTask::read<bool>(
        folder.file("missing.sqlite"), [](const CodexCatalogue* catalogue) { return catalogue != nullptr; }, &context,
        [&](bool opened) {
            EXPECT_FALSE(opened);
            missingAnswered = true;
        });
    EXPECT_TRUE(testing::runEventLoopUntil([&] { return missingAnswered; }));
}

TEST(CodexCatalogue, tellsWhichOfTheCardsThreadsAreArchivedWithTheirRolloutsTime) {
    testing::TemporaryFolder folder("codex-catalogue");
    const std::string path = stateCatalogue(folder);
    const std::string rollout = folder.file("old.jsonl");
    std::ofstream(rollout) << "{}\n";
    // utimensat takes the access time first and the modification time second. Fixing both makes
    // the expected archive time exact, and far enough from now that the fallback cannot be
    // mistaken for it.
    const timespec times[2] = {{1'700'000'000, 0}, {1'700'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, rollout.c_str(), times, 0), 0);
    // t-live archived with a rollout that is not there, t-internal archived without one.
    execute(path, "UPDATE threads SET rollout_path = '" + rollout + "' WHERE id = 't-archived';"
                  "UPDATE threads SET archived = 1 WHERE id IN ('t-live', 't-internal');");
    const TimePoint now = timePointFromSecondsSince1970(1'800'000'000);
    // The result holds archived threads alone, so t-null and the unknown t-gone leave no entry.
    // The id with quotes in it must match no row, as it could if it were spliced into the
    // statement.
    const std::map<std::string, TimePoint> archived = CodexStateReaders::codexCatalogueArchivedThreads(
        {"t-live", "t-archived", "t-null", "t-internal", "t-gone", "t-archived' OR '1'='1"}, path, now);
    EXPECT_EQ(archived, (std::map<std::string, TimePoint>{{"t-archived", timePointFromSecondsSince1970(1'700'000'000)},
                                                          {"t-live", now},
                                                          {"t-internal", now}}))
        << "an unreadable or missing rollout takes the time of the read; NULL reads as live";
    EXPECT_TRUE(CodexStateReaders::codexCatalogueArchivedThreads({}, path, now).empty());
    // A missing database gives the same empty map as a catalogue with nothing archived, so a
    // caller cannot tell the two apart from the result.
    EXPECT_TRUE(CodexStateReaders::codexCatalogueArchivedThreads({"t-archived"}, folder.file("missing.sqlite"), now).empty());
}

} // namespace
} // namespace torvel
