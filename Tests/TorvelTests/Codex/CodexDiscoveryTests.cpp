/*
 * Checks how running Codex processes are paired with rollout files to give discovered sessions,
 * and tests the state readers behind that. Discovery tests fill a CodexHome with processes,
 * rollouts of a chosen age in seconds and, where needed, a state database, then call find, which
 * looks at all of it together. Some details come from a rollout's first line and others from the
 * database, and several tests leave one of the two out to show what is still known.
 */
#include "Torvel/Codex/CodexDiscovery.h"
#include "Torvel/Codex/CodexStateReaders.h"

#include "Support/NpmLayout.h"
#include "Support/SQLiteFixture.h"
#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"

#include <gtest/gtest.h>

#include <ctime>

namespace torvel {
namespace {

using testing::DiscoveryFixture;

// Whole UUIDs, because discovery reads a thread's id back from the end of its rollout's file name.
constexpr const char* child = "22222222-2222-2222-2222-222222222222";
constexpr const char* sibling = "33333333-3333-3333-3333-333333333333";
constexpr const char* desktopParent = "11111111-1111-1111-1111-111111111111";

// executeSQL returns an error text, which is empty on success.
void execute(const std::string& path, const std::string& sql) { EXPECT_EQ(testing::executeSQL(path, sql), ""); }

// source is raw JSON, so the default brings its own quotes and helperSource can put an object in
// the same place. cwd is spliced in unescaped and must hold no quotes or backslashes.
std::string metaLine(const std::string& cwd, const std::string& source = "\"cli\"") {
    return R"({"type":"session_meta","payload":{"cwd":")" + cwd + R"(","originator":"codex_cli_rs","source":)" + source +
           "}}\n";
}

// The role and nickname sit beside thread_spawn within subagent, not inside it next to the
// parent's id, so a reader has to look on both levels.
std::string helperSource(const std::string& parent) {
    return R"({"subagent":{"thread_spawn":{"parent_thread_id":")" + parent +
           R"("},"agent_role":"explorer","agent_nickname":"Ada"}})";
}

// Codex's sessions folder with its day folders in local time, and its state database.
struct CodexHome : DiscoveryFixture {
    std::string dayFolder(int daysBack = 0) const {
        std::time_t at = static_cast<std::time_t>(splitSinceEpoch(now).seconds);
        std::tm local{};
        ::localtime_r(&at, &local);
        // mktime puts a day out of range right: on 1 March one day back gives day 0, which becomes
        // the last day of February. With tm_isdst at -1 it works out daylight saving for the new
        // date instead of keeping today's.
        local.tm_mday -= daysBack;
        local.tm_isdst = -1;
        std::mktime(&local);
        // With a four-digit year the path takes 27 characters, so it fits with room to spare.
        char name[64];
        std::snprintf(name, sizeof name, ".codex/sessions/%04d/%02d/%02d/", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        return name;
    }
    // The time in the name is the same for every rollout, so a test sets which one is newest
    // through age alone.
    std::string rollout(const std::string& thread, const std::string& firstLine, double age, int daysBack = 0) const {
        return write(dayFolder(daysBack) + "rollout-2027-01-15T08-00-00-" + thread + ".jsonl", firstLine, age);
    }
    std::string statePath() const { return CodexStateReaders::codexStatePath(home.path()); }
    // rows may be any SQL that can follow the two tables, not just inserts; one test adds columns
    // this way. Call it once per fixture, since CREATE TABLE fails when the table is already
    // there.
    void catalogue(const std::string& rows) const {
        // SQLite creates a missing file but not a missing folder, so a file is written first to
        // bring .codex into being.
        home.write(".codex/keep", "");
        execute(statePath(), "CREATE TABLE threads (id TEXT, rollout_path TEXT, cwd TEXT, name TEXT, source TEXT, "
                             "thread_source TEXT, originator TEXT, archived INTEGER, updated_at_ms INTEGER);"
                             "CREATE TABLE thread_spawn_edges (parent_thread_id TEXT, child_thread_id TEXT, status TEXT);" +
                                 rows);
    }
    // The program is node, so the process can be known as Codex by its script argument and not by
    // the program's name.
    void codexProcess(std::int32_t pid, std::optional<std::string> cwd, std::optional<TimePoint> started) {
        processes.add(pid, {"/usr/bin/node", {"node", "/usr/lib/node_modules/@openai/codex/bin/codex.js"}, cwd, started});
    }
    std::vector<DiscoveredSession> find() const { return CodexDiscovery::findActiveCodexSessions(std::nullopt, host()); }
};

TEST(CodexDiscovery, threadIdIsTheTrailingUuidOfALongNameElseTheWholeName) {
    // The first name has eleven parts between hyphens, and the last five make up the UUID. Ten
    // short parts are not enough to take an id from, so that name stays whole, and so do the one
    // with empty parts and the empty one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/s/rollout-2027-01-15T08-00-00-0199a2b3-c4d5-7e6f-8a9b-0c1d2e3f4a5b.jsonl", "0199a2b3-c4d5-7e6f-8a9b-0c1d2e3f4a5b"},
        {"/s/short-name.jsonl", "short-name"},
        {"/s/a-b-c-d-e-f-g-h-i-j.jsonl", "a-b-c-d-e-f-g-h-i-j"},
        {"/s/--x--.jsonl", "--x--"},
        {"/s/.jsonl", ""},
    };
    for (const auto& [path, id] : cases) EXPECT_EQ(CodexDiscovery::threadIdOfRollout(path), id) << path;
}

TEST(CodexDiscovery, ordersTerminalProcessesThenAppBundleOnesThenThoseWithoutAFolder) {
    // 2 and 5 have a folder of their own, and 4 has one but belongs to an app bundle. The root
    // folder, no folder and an empty text all count as having none, which puts 1, 3 and 6 last.
    // Within a group the order of the input is kept.
    const std::map<std::int32_t, std::optional<std::string>> cwd = {
        {1, "/"}, {2, "/w"}, {3, std::nullopt}, {4, "/app"}, {5, "/v"}, {6, ""}};
    const auto order = CodexDiscovery::codexDiscoveryOrder(
        {1, 2, 3, 4, 5, 6}, [&](std::int32_t pid) { return cwd.at(pid); }, [](std::int32_t pid) { return pid == 4; });
    EXPECT_EQ(order, (std::vector<std::int32_t>{2, 5, 4, 1, 3, 6}));
}

TEST(CodexDiscovery, aProcessInAFolderTakesItsNewestUserRolloutAndASecondProcessThereGetsNoCopy) {
    CodexHome fixture;
    fixture.codexProcess(10, "/w", fixture.ago(600));
    fixture.codexProcess(11, "/w", fixture.ago(600));
    // The rollout written 1 s ago is newer but belongs to another folder, so this one is the
    // newest match. Process 10 takes it, and process 11 gets neither the same one again nor the
    // older one at 50 s.
    const std::string newest = fixture.rollout("aaaaaaaa-0000-0000-0000-000000000001", metaLine("/w"), 5);
    fixture.rollout("aaaaaaaa-0000-0000-0000-000000000002", metaLine("/w"), 50);
    fixture.rollout("aaaaaaaa-0000-0000-0000-000000000003", metaLine("/elsewhere"), 1);
    const auto found = fixture.find();
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"aaaaaaaa-0000-0000-0000-000000000001"}));
    EXPECT_EQ(found[0].pid, 10);
    EXPECT_EQ(found[0].cwd, "/w");
    EXPECT_EQ(found[0].source, "codex");
    EXPECT_EQ(found[0].transcriptPath, newest);
    EXPECT_EQ(found[0].codexOriginator, "codex_cli_rs");
    EXPECT_FALSE(found[0].parentSessionId);
}

TEST(CodexDiscovery, npmsLauncherAndTheNativeProgramItStartsAreOneSessionOfTheNativeOne) {
    CodexHome fixture;
    const std::string prefix = fixture.home.file(".npm-global");
    const std::string link = testing::NpmLayout::installGlobally(prefix, "@openai/codex/bin/codex.js", "codex");
    const std::string native = prefix + "/lib/node_modules/@openai/codex/node_modules/@openai/codex-linux-x64/vendor/"
                                        "x86_64-unknown-linux-musl/bin/codex";
    fixture.processes.add(10, {"/usr/bin/node", {"node", link}, "/w", fixture.ago(600)});
    // The last value names process 10 as this one's parent. Folder and start time are alike for
    // both, so the parent link is what tells a launcher and its program from two separate runs in
    // one folder.
    fixture.processes.add(11, {native, {native}, "/w", fixture.ago(600), 10});
    fixture.rollout("cccccccc-0000-0000-0000-000000000001", metaLine("/w"), 5);
    const auto found = fixture.find();
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"cccccccc-0000-0000-0000-000000000001"}));
    EXPECT_EQ(found[0].pid, 11);
    EXPECT_EQ(found[0].cwd, "/w");
}

TEST(CodexDiscovery, horizonsAndTheStartSlackDecideWhichRolloutsCount) {
    struct Case {
        double age;
        std::optional<double> startedAgo;
        bool found;
    };
    // The pairs straddle the limits: between 299 and 301 s when the process's start is known, and
    // between 29 and 31 s when it is not. In the last two the write was 100 s ago: a start 89 s
    // ago came 11 s after it and is too late, while a start 91 s ago came 9 s after it and still
    // counts.
    const std::vector<Case> cases = {
        {299, 1000, true}, {301, 1000, false}, {29, std::nullopt, true}, {31, std::nullopt, false},
        // Last written more than 10 s before the process started: another process's conversation.
        {100, 89, false}, {100, 91, true},
    };
    for (const Case& c : cases) {
        // Each case needs a home of its own, or a rollout of an earlier case could be matched.
        CodexHome fixture;
        fixture.codexProcess(10, "/w", c.startedAgo ? std::optional(fixture.ago(*c.startedAgo)) : std::nullopt);
        fixture.rollout("bbbbbbbb-0000-0000-0000-000000000001", metaLine("/w"), c.age);
        EXPECT_EQ(fixture.find().size(), c.found ? 1u : 0u) << "age " << c.age;
    }
}

TEST(CodexDiscovery, anArchivedNewestConversationKeepsOlderOnesOfItsFolderAway) {
    CodexHome fixture;
    fixture.codexProcess(10, "/w", fixture.ago(600));
    const std::string newest = "cccccccc-0000-0000-0000-000000000001";
    fixture.rollout(newest, metaLine("/w"), 5);
    fixture.rollout("cccccccc-0000-0000-0000-000000000002", metaLine("/w"), 50);
    // The older thread has no row and so nothing marks it as archived. It would be shown if
    // archived rollouts were dropped before the folder's newest one is chosen; the choice has to
    // come first.
    fixture.catalogue("INSERT INTO threads VALUES ('" + newest + "', NULL, '/w', NULL, 'cli', NULL, NULL, 1, 0);");
    EXPECT_TRUE(fixture.find().empty());
}

TEST(CodexDiscovery, subagentWorkingCopiesAreNeverMatched) {
    // Either kind of path must be enough by itself: the first holds .claude/worktrees and the
    // second .git/worktrees.
    for (const std::string folder : {"/r/.claude/worktrees/agent-1", "/r/.git/worktrees/agent-2"}) {
        CodexHome fixture;
        fixture.codexProcess(10, folder, fixture.ago(600));
        fixture.rollout("dddddddd-0000-0000-0000-000000000001", metaLine(folder), 5);
        EXPECT_TRUE(fixture.find().empty()) << folder;
        // Nor through a process without a folder that meets the rollout.
        fixture.codexProcess(10, "/", fixture.ago(600));
        EXPECT_TRUE(fixture.find().empty()) << folder;
    }
}

TEST(CodexDiscovery, aHelperUnderAQuietDesktopConversationBringsItsParentCardFirst) {
    CodexHome fixture;
    // The root folder counts as none, so this process can be matched with rollouts of a folder
    // that is not its own, here /proj.
    fixture.codexProcess(10, "/", fixture.ago(3600));
    // At 600 s the parent is past the 300 s limit and would not be found through its own file. The
    // helpers at 5 and 8 s bring it in, with the catalogue row supplying its name.
    const std::string parentRollout =
        fixture.rollout(desktopParent, metaLine("/proj", "\"vscode\""), 600, 0);
    fixture.rollout(child, metaLine("/proj", helperSource(desktopParent)), 5);
    fixture.rollout(sibling, metaLine("/proj", helperSource(desktopParent)), 8);
    // The spawn edge is written for child alone; sibling is tied to the parent by its rollout's
    // first line.
    fixture.catalogue("INSERT INTO threads VALUES ('" + std::string(desktopParent) + "', '" + parentRollout +
                      "', '/proj', 'Refactor', 'vscode', NULL, 'codex_vscode', 0, 0);"
                      "INSERT INTO thread_spawn_edges VALUES ('" + desktopParent + "', '" + child + "', 'open');");
    const auto found = fixture.find();
    // The order matters: the parent comes before its helpers, and the helper written 5 s ago
    // before the one at 8 s.
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{desktopParent, child, sibling}));
    EXPECT_EQ(found[0].catalogueParentFor, desktopParent) << "quiet for ten minutes: the card stands for its helper";
    EXPECT_EQ(found[0].catalogueName, "Refactor");
    // This home has no turn history, so nothing says that a turn is running.
    EXPECT_FALSE(found[0].seedsTurnInProgress);
    EXPECT_EQ(found[1].parentSessionId, desktopParent);
    // Root and parent are the same here because the parent is a thread the user started. For a
    // helper of a helper they would differ.
    EXPECT_EQ(found[1].codexRootThreadId, desktopParent);
    EXPECT_EQ(found[1].agentType, "explorer");
    EXPECT_EQ(found[1].agentNickname, "Ada");
    EXPECT_EQ(found[1].subagentStatus, "open");
    EXPECT_FALSE(found[2].subagentStatus) << "no spawn edge, no status";
}

TEST(CodexDiscovery, withoutTheStateDatabaseHelpersStillComeFromTheirFirstLineButNoParentCard) {
    CodexHome fixture;
    fixture.codexProcess(10, "/", fixture.ago(3600));
    fixture.rollout(child, metaLine("/proj", helperSource(desktopParent)), 5);
    const auto found = fixture.find();
    ASSERT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{child}));
    EXPECT_EQ(found[0].parentSessionId, desktopParent);
    // The direct parent was read from the rollout, but the root takes a walk up the catalogue and
    // stays unknown without one.
    EXPECT_FALSE(found[0].codexRootThreadId);
}

TEST(CodexDiscovery, aFreshRolloutWhoseLatestTurnRunsSeedsAWorkingTurn) {
    CodexHome fixture;
    fixture.codexProcess(10, "/w", fixture.ago(3600));
    const std::string thread = "eeeeeeee-0000-0000-0000-000000000001";
    // 200 s is within the 300 s limit for a process with a known start, so the session is found.
    // That it is at work comes from the turn history written next.
    fixture.rollout(thread, metaLine("/w"), 200);
    execute(CodexStateReaders::codexHistoryPath(fixture.home.path()),
            "CREATE TABLE thread_turns (thread_id TEXT, status TEXT, started_at INTEGER, rollout_ordinal INTEGER);"
            "INSERT INTO thread_turns VALUES ('" + thread + "', 'inProgress', 1, 1);");
    const auto found = fixture.find();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].seedsTurnInProgress);
}

TEST(CodexDiscovery, theSpawnStatusIsReadAsStoredAndAbsentWithoutAnEdgeOrForNull) {
    CodexHome fixture;
    fixture.catalogue("INSERT INTO thread_spawn_edges VALUES ('p', 'c1', ' Closed ');"
                      "INSERT INTO thread_spawn_edges VALUES ('p', 'c2', NULL);");
    // The blanks and the capital letter must survive: the reader neither trims nor changes case,
    // so whoever compares the status has to allow for both.
    EXPECT_EQ(CodexStateReaders::codexThreadSpawnStatus("c1", fixture.statePath()), " Closed ");
    EXPECT_FALSE(CodexStateReaders::codexThreadSpawnStatus("c2", fixture.statePath()));
    EXPECT_FALSE(CodexStateReaders::codexThreadSpawnStatus("c3", fixture.statePath()));
    EXPECT_FALSE(CodexStateReaders::codexThreadSpawnStatus("c1", fixture.home.file("missing.sqlite")));
}


TEST(CodexDiscovery, helperMetadataComesFromTheRolloutElseFromTheSpawnEdge) {
    CodexHome fixture;
    // The added columns make a row wider than nine values, so the inserts into threads name the
    // columns they fill.
    fixture.catalogue("ALTER TABLE threads ADD COLUMN agent_role TEXT;"
                      "ALTER TABLE threads ADD COLUMN agent_nickname TEXT;"
                      "INSERT INTO thread_spawn_edges VALUES (' p1 ', 'c1', NULL);"
                      "INSERT INTO threads (id, source, agent_role, agent_nickname) VALUES ('c1', "
                      "'[{\"x\":{\"agent_role\":\"  \"}},{\"agent_role\":\"reviewer\",\"agent_nickname\":\"Bo\"}]',"
                      " NULL, 'Cy');"
                      "INSERT INTO thread_spawn_edges VALUES ('', 'c2', NULL);"
                      "INSERT INTO thread_spawn_edges VALUES ('p3', 'c3', NULL);"
                      "INSERT INTO threads (id, source) VALUES ('c3', 'not json');");
    const std::string state = fixture.statePath();
    // The source of c1 is an array, and the search goes down into its objects: the blank role
    // under x is passed over and reviewer is taken from the second element. The nickname Bo there
    // loses to Cy, which the column already holds.
    EXPECT_EQ(CodexStateReaders::codexSubagentMetadata("c1", std::nullopt, state),
              (CodexSubagentMetadata{"p1", "reviewer", "Cy"}))
        << "trimmed parent; the role from the source JSON, the column's nickname kept";
    EXPECT_FALSE(CodexStateReaders::codexSubagentMetadata("c2", std::nullopt, state)) << "a blank parent";
    // Source text that is not JSON costs the role and nickname only; the parent from the spawn
    // edge still stands.
    EXPECT_EQ(CodexStateReaders::codexSubagentMetadata("c3", std::nullopt, state),
              (CodexSubagentMetadata{"p3", std::nullopt, std::nullopt}));
    EXPECT_FALSE(CodexStateReaders::codexSubagentMetadata("c4", std::nullopt, state));
    // This file carries another thread's id in its name. What counts is the path handed in, and
    // its first line replaces the parent, role and nickname that the database gives for c1.
    const std::string rollout = fixture.rollout(child, metaLine("/p", helperSource("from-rollout")), 1);
    EXPECT_EQ(CodexStateReaders::codexSubagentMetadata("c1", rollout, state),
              (CodexSubagentMetadata{"from-rollout", "explorer", "Ada"}));
}

TEST(CodexDiscovery, aHelperIsLiveWhileRecentAndItsParentWorksOrWentQuietBeforeIt) {
    struct Case {
        double activeAgo;
        AgentActivity parent;
        double parentSinceAgo;
        bool archived;
        bool live;
    };
    // Silence for 301 s ends a helper even under a working parent. Under an idle parent the times
    // are compared: activity 10 s ago came after the parent went idle 60 s ago, so the helper
    // lives on, while activity 100 s ago came before it. The archived case repeats the numbers of
    // the live one, so archiving alone makes the difference.
    const std::vector<Case> cases = {
        {301, AgentActivity::working, 10, false, false}, {10, AgentActivity::working, 5, false, true},
        {10, AgentActivity::idle, 60, false, true},      {100, AgentActivity::idle, 60, false, false},
        {10, AgentActivity::idle, 60, true, false},      {10, AgentActivity::needsInput, 5, false, true},
    };
    const TimePoint now = timePointFromSecondsSince1970(1'800'000'000);
    for (const Case& c : cases) {
        SessionSnapshot parent(now, TorvelClock::system());
        parent.status = c.parent;
        // The moment the parent came into its present status, against which a helper's last
        // activity is measured when the parent is idle.
        parent.enteredBucketAt = addingSeconds(now, -c.parentSinceAgo);
        parent.archived = c.archived;
        EXPECT_EQ(CodexStateReaders::codexHelperIsLive(addingSeconds(now, -c.activeAgo), parent, now), c.live)
            << c.activeAgo << " s ago";
    }
}

} // namespace
} // namespace torvel
