/*
 * Checks the finders that match running Copilot and OpenCode processes to the sessions those
 * programs store on disk. A test fills a fixture with fake processes, writes logs or database rows
 * whose ages count back from the fixture's fixed now, then runs a finder over the fixture's host
 * and compares session ids in order. Copilot sessions are matched by the folder in their log or by
 * a lock file bearing a pid, OpenCode sessions by rows of an SQLite database.
 */
#include "TorvelCore/Discovery/CopilotDiscovery.h"
#include "TorvelCore/Discovery/OpenCodeDiscovery.h"

#include "Support/SQLiteFixture.h"
#include "TorvelCoreTests/Discovery/DiscoveryFixture.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::DiscoveryFixture;

namespace {

const std::vector<std::string> copilot{"node", "/usr/lib/node_modules/@github/copilot/npm-loader.js"};

// The folder is pasted into the JSON unescaped, so cwd must hold no quote or backslash. The
// session.start line is what ties a log to a folder, since the session folders' own names don't
// mention it.
std::string startIn(const std::string& cwd) {
    return R"({"type":"session.start","data":{"context":{"cwd":")" + cwd + R"("}}})" "\n"
           R"({"type":"user.message","data":{"content":"hey"}})" "\n";
}

} // namespace

TEST(CopilotDiscovery, takesTheNewestSessionStartedInTheFolderWithinTheHorizon) {
    struct Case {
        const char* name;
        // Both ages are seconds before the fixture's now, so a larger number is an earlier time.
        // With writtenAgo 109 and startedAgo 100 the log was last written 9 s before the process
        // started.
        double writtenAgo;
        std::optional<double> startedAgo;
        bool found;
    };
    const Case cases[] = {
        {"4 min ago", 240, 600, true},   {"5 min 1 s ago", 301, 600, false},
        {"9 s before the start", 109, 100, true}, {"11 s before the start", 111, 100, false},
        {"start unknown, 31 s", 31, std::nullopt, false},
    };
    // Five minutes is the limit even for a process that has run for ten. A log may predate the
    // start by a little: 109 against 100 passes, 111 against 100 doesn't. With no start time to
    // compare, 31 s is already too old.
    for (const Case& c : cases) {
        DiscoveryFixture fixture;
        fixture.processes.add(
            1, {"/usr/bin/node", copilot, "/work/app", c.startedAgo ? std::optional(fixture.ago(*c.startedAgo)) : std::nullopt});
        fixture.write(".copilot/session-state/sess-1/events.jsonl", startIn("/work/app"), c.writtenAgo);
        // Newer than sess-1 in each case but begun in another folder, so a finder that went by
        // time alone would return it.
        fixture.write(".copilot/session-state/sess-2/events.jsonl", startIn("/work/other"), 1);
        const std::vector<DiscoveredSession> found = CopilotDiscovery::findActiveCopilotSessions(std::nullopt, fixture.host());
        EXPECT_EQ(DiscoveryFixture::ids(found), c.found ? std::vector<std::string>{"sess-1"} : std::vector<std::string>{})
            << c.name;
    }
    // Two processes in one folder: the second gives nothing rather than an older session.
    DiscoveryFixture two;
    // Equal start times leave both logs within reach of either process, so the missing second
    // result can't come from the time window.
    two.processes.add(1, {"/usr/bin/node", copilot, "/work/app", two.ago(600)});
    two.processes.add(2, {"/usr/bin/node", copilot, "/work/app", two.ago(600)});
    two.write(".copilot/session-state/new/events.jsonl", startIn("/work/app"), 5);
    two.write(".copilot/session-state/old/events.jsonl", startIn("/work/app"), 50);
    const std::vector<DiscoveredSession> found = CopilotDiscovery::findActiveCopilotSessions(std::nullopt, two.host());
    EXPECT_EQ(DiscoveryFixture::ids(found), std::vector<std::string>{"new"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].source, "copilot");
}

// npm's launcher is node running the package's script; it starts the platform package's native
// program, which runs the session and marks the session's folder it holds with its pid.
TEST(CopilotDiscovery, eachNativeProgramGivesTheSessionItHoldsAndItsLauncherNone) {
    DiscoveryFixture fixture;
    const std::string native = "/usr/lib/node_modules/@github/copilot/node_modules/@github/copilot-linux-x64/copilot";
    const TimePoint started = fixture.ago(7200);
    // Adds a launcher and its child, whose pid is one higher and whose parent is the launcher:
    // launch(10, ...) makes 10 and 11. The lock files below therefore name 11, 21 and 31.
    const auto launch = [&](std::int32_t launcher, const std::string& cwd) {
        fixture.processes.add(launcher, {"/usr/bin/node", copilot, cwd, started});
        fixture.processes.add(launcher + 1, {native, {native}, cwd, started, launcher});
    };
    // Two in one folder; the quiet one's session was last written an hour ago, and a newer session
    // of the folder is held by neither.
    launch(10, "/work/app");
    launch(20, "/work/app");
    // An hour is far beyond the five minutes allowed above, so it is the lock with pid 11 that
    // gets this session found.
    fixture.write(".copilot/session-state/held-by-11/events.jsonl", startIn("/work/app"), 3600);
    fixture.write(".copilot/session-state/held-by-11/inuse.11.lock", "11", 3600);
    fixture.write(".copilot/session-state/held-by-21/events.jsonl", startIn("/work/app"), 5);
    fixture.write(".copilot/session-state/held-by-21/inuse.21.lock", "21", 60);
    fixture.write(".copilot/session-state/newest/events.jsonl", startIn("/work/app"), 1);
    // A session not prompted yet has no log: no card, nor one of another run in its folder.
    launch(30, "/work/fresh");
    // Process 31 holds a folder with a lock but no events.jsonl. The log written 2 s ago in the
    // same working folder must not stand in for it.
    fixture.write(".copilot/session-state/fresh/inuse.31.lock", "31", 60);
    fixture.write(".copilot/session-state/earlier/events.jsonl", startIn("/work/fresh"), 2);

    const std::vector<DiscoveredSession> found = CopilotDiscovery::findActiveCopilotSessions(std::nullopt, fixture.host());
    // The order is that of the processes, not of the last writes: held-by-11 comes first though it
    // is much the older.
    EXPECT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"held-by-11", "held-by-21"}));
    std::vector<std::optional<std::int32_t>> pids;
    for (const DiscoveredSession& session : found) pids.push_back(session.pid);
    EXPECT_EQ(pids, (std::vector<std::optional<std::int32_t>>{11, 21})) << "the native program, not node";
}

TEST(OpenCodeDiscovery, takesTheNewestUnarchivedSessionOfTheFolderByRowOrByMessage) {
    DiscoveryFixture fixture;
    const std::string opencode = "/home/ana/.opencode/bin/opencode";
    const TimePoint started = fixture.ago(7200);
    fixture.processes.add(1, {opencode, {}, "/work/app", started});
    fixture.processes.add(2, {opencode, {}, "/work/msg", started});
    fixture.processes.add(3, {opencode, {}, "/work/early", started});
    // The quote in this folder's name would end an SQL string early and let OR 1=1 match unrelated
    // rows if the name were pasted into the query. No id is expected for this process.
    fixture.processes.add(4, {opencode, {}, "/work/quote' OR 1=1 --", started});
    // npm's command runs the package's own copy of the binary, under whatever prefix.
    fixture.processes.add(5, {"/home/ana/.npm-global/lib/node_modules/opencode-ai/bin/opencode.exe",
                              {"opencode"}, "/work/npm", started});
    const auto ms = [](TimePoint at) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
    };
    const std::string db = fixture.home.file(".local/share/opencode/opencode.db");
    // SQLite creates a missing database file but not its folder, so a placeholder is written there
    // first.
    fixture.home.write(".local/share/opencode/.keep", "");
    // 'archived' is newer than 'hour-old' but loses because time_archived is set. 'by-message' has
    // another directory and matches through the cwd in its message; that message's time is 1, so
    // the session row's time must be the one measured. 'nine-early' lies within the slack before
    // the process start.
    const std::string sql =
        "CREATE TABLE session (id TEXT, directory TEXT, time_updated INTEGER, time_archived INTEGER);"
        "CREATE TABLE message (id TEXT, session_id TEXT, time_updated INTEGER, data TEXT);"
        "CREATE TABLE part (id TEXT, message_id TEXT, session_id TEXT, time_created INTEGER, data TEXT);"
        "INSERT INTO session VALUES ('hour-old', '/work/app', " + ms(fixture.ago(3600)) + ", NULL);"
        "INSERT INTO session VALUES ('archived', '/work/app', " + ms(fixture.ago(10)) + ", 1);"
        "INSERT INTO session VALUES ('by-message', '/elsewhere', " + ms(fixture.ago(60)) + ", NULL);"
        "INSERT INTO message VALUES ('m1', 'by-message', 1, '{\"path\":{\"cwd\":\"/work/msg\"}}');"
        "INSERT INTO session VALUES ('nine-early', '/work/early', " + ms(addingSeconds(started, -9)) + ", NULL);"
        "INSERT INTO session VALUES ('eleven-early', '/work/early', " + ms(addingSeconds(started, -11)) + ", NULL);"
        "INSERT INTO session VALUES ('other', '/work/other', " + ms(fixture.ago(5)) + ", NULL);"
        "INSERT INTO session VALUES ('from-npm', '/work/npm', " + ms(fixture.ago(30)) + ", NULL);";
    ASSERT_EQ(torvel::testing::executeSQL(db, sql), "");
    const std::vector<DiscoveredSession> found = OpenCodeDiscovery::findActiveOpenCodeSessions(std::nullopt, fixture.host());
    // Each named as the plugin names the session's card.
    EXPECT_EQ(DiscoveryFixture::ids(found), (std::vector<std::string>{"opencode-hour-old", "opencode-by-message",
                                                                      "opencode-nine-early", "opencode-from-npm"}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].source, "opencode");
    // The column holds whole milliseconds, so the expected time takes the same trip through ms and
    // back before the comparison.
    EXPECT_EQ(found[0].modifiedAt, TimePoint(std::chrono::milliseconds(std::stoll(ms(fixture.ago(3600))))));
}
