/*
 * Checks how saved background tasks are brought back after a restart. Tasks without their own id
 * are dropped first, then the saved process must still be the same one and have a live descendant,
 * and last the transcript is read from its end to leave out tasks that have finished. Process
 * checks are passed in as functions, so no real process is needed. The transcript scan is run with
 * a small chunk, line limit and budget, so that its edges are reached with short files.
 */
#include "Torvel/Persistence/RestoredBackgroundLedger.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

namespace Ledger = RestoredBackgroundLedger;

// The description, time and flags are fixed to what a restored task is compared with, since the
// saved form holds only the ids, the start time and the monitor flag.
BackgroundTask task(std::string toolUseId, std::optional<std::string> backgroundTaskId, bool isMonitor = false) {
    return BackgroundTask(std::move(toolUseId), std::move(backgroundTaskId), "background task", TimePoint{}, false,
                          false, isMonitor);
}

// Puts a text block before the tool use, so finding the launch means looking past the first
// content block.
std::string launchRow(const std::string& toolUseId) {
    return R"({"type":"assistant","message":{"content":[{"type":"text","text":"starting"},)"
           R"({"type":"tool_use","id":")" + toolUseId + R"(","name":"Bash"}]}})";
}

// The notice is markup inside a JSON string, and dump() does the quoting. Padding adds spaces
// inside that string, which makes the row longer while it stays valid JSON.
std::string notificationRow(const std::string& taskId, const std::string& toolUseId, std::size_t padding = 0) {
    const std::string notice = JSON("<task-notification><task-id>" + taskId + "</task-id><tool-use-id>" + toolUseId +
                                    "</tool-use-id><status>completed</status></task-notification>" +
                                    std::string(padding, ' '))
                                   .dump();
    return R"({"type":"queue-operation","operation":"enqueue","content":)" + notice + "}";
}

// The row is 40 bytes longer than the number asked for, because of the JSON around the x
// characters; the boundary case below depends on that.
std::string filler(std::size_t bytes) {
    return R"({"type":"user","message":{"content":")" + std::string(bytes, 'x') + R"("}})";
}

TEST(RestoredBackgroundLedger, keepsOnlyTasksWithTheirOwnIdAndTellsWhetherOneHoldsWork) {
    PersistedSession record;
    record.backgroundLedger = std::vector<PersistedBackgroundTask>{{"u1", std::nullopt, TimePoint{}, false}};
    // A ledger in which no task has its own id reads as no ledger at all, not as an empty list.
    EXPECT_EQ(Ledger::persistedBackgroundLedger(record), std::nullopt);
    record.backgroundLedger->push_back({"u2", "b2", TimePoint{}, true});
    const auto ledger = Ledger::persistedBackgroundLedger(record);
    ASSERT_TRUE(ledger && ledger->size() == 1);
    EXPECT_EQ(ledger->front(), task("u2", "b2", true));

    struct Case {
        const char* name;
        std::optional<std::vector<BackgroundTask>> ledger;
        std::optional<std::vector<std::string>> watches;
        bool holdsWork;
    };
    // A task holds work when it is no monitor and no watch names it. A watch may use either of the
    // task's ids, so "u" and "b" both cover the task, while "z" covers nothing here.
    const std::vector<Case> cases = {
        {"no ledger", std::nullopt, std::nullopt, false},
        {"an empty one", std::vector<BackgroundTask>{}, std::nullopt, false},
        {"monitors only", std::vector<BackgroundTask>{task("u", "b", true)}, std::nullopt, false},
        {"watched by its tool use", std::vector<BackgroundTask>{task("u", "b")}, std::vector<std::string>{"u"}, false},
        {"watched by its task id", std::vector<BackgroundTask>{task("u", "b")}, std::vector<std::string>{"b"}, false},
        {"one unwatched task", std::vector<BackgroundTask>{task("u", "b")}, std::nullopt, true},
        {"another watched", std::vector<BackgroundTask>{task("u", "b")}, std::vector<std::string>{"z"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Ledger::restorableLedgerHoldsWork(c.ledger, c.watches), c.holdsWork) << c.name;
}

TEST(RestoredBackgroundLedger, restoresOnlyForTheSameLiveProcessWithALiveDescendant) {
    const testing::TemporaryFolder folder("torvel-ledger");
    PersistedSession record;
    record.cliPid = 4242;
    record.cliStartTime = TimePoint{} + std::chrono::seconds(100);
    // The transcript launches u1 and reports u2 as finished, so one saved task should come back
    // and the other should not.
    record.transcriptPath = folder.write("t.jsonl", launchRow("u1") + "\n" + notificationRow("b2", "u2") + "\n");
    record.backgroundLedger = std::vector<PersistedBackgroundTask>{{"u1", "b1", TimePoint{}, false},
                                                                   {"u2", "b2", TimePoint{}, false}};
    std::vector<ProcessIdentity> asked;
    bool live = true;
    bool descendant = true;
    // The functions refer to the local flags, so each later step can flip one condition and call
    // again with the same checks.
    const Ledger::ProcessChecks checks{
        [&](const ProcessIdentity& identity) {
            asked.push_back(identity);
            return live;
        },
        [&](std::int32_t pid, int depth) { return descendant && pid == 4242 && depth == 6; }};

    const auto restored = Ledger::restorableBackgroundLedger(record, checks);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(*restored, (std::vector<BackgroundTask>{task("u1", "b1")})) << "the finished one is left out";
    // The process is asked about once, by pid together with its start time. The pid alone would
    // not do, since the system can give it to another process.
    EXPECT_EQ(asked, (std::vector<ProcessIdentity>{{4242, record.cliStartTime}}));

    live = false;
    EXPECT_EQ(Ledger::restorableBackgroundLedger(record, checks), std::nullopt) << "another process has the pid";
    live = true;
    // The same process is alive but has nothing running under it, so there is no background work
    // left to show and no ledger comes back.
    descendant = false;
    EXPECT_EQ(Ledger::restorableBackgroundLedger(record, checks), std::nullopt);
    descendant = true;
    record.transcriptPath = folder.file("gone.jsonl");
    // With no transcript to read, both tasks are kept: a task is left out only on proof that it
    // finished.
    EXPECT_EQ(Ledger::restorableBackgroundLedger(record, checks)->size(), 2u) << "a missing transcript finishes nothing";
    // Without a pid there is no process to check, so nothing is restored even though both checks
    // would say yes.
    record.cliPid.reset();
    EXPECT_EQ(Ledger::restorableBackgroundLedger(record, checks), std::nullopt);
}

TEST(RestoredBackgroundLedger, scansTheTranscriptBackwardsInChunks) {
    const testing::TemporaryFolder folder("torvel-ledger");
    const std::vector<BackgroundTask> ledger = {task("u1", "b1"), task("u2", "b2")};
    // Small enough that an ordinary row crosses a chunk edge, and with the line limit at two
    // chunks, so that a long row can be told from one that merely straddles.
    constexpr std::size_t chunk = 256;
    constexpr std::size_t maxLine = 512;

    struct Case {
        const char* name;
        std::string content;
        std::set<std::string> completed;
    };
    // A notification for u1 that straddles a chunk boundary: filler puts its start before the
    // last 256 bytes of the file.
    const std::string straddling = notificationRow("b1", "u1");
    // Guards the set-up of the boundary case: the row must be long enough to reach well back
    // beyond the edge of the last chunk.
    ASSERT_GT(straddling.size(), chunk / 2);
    // filler(196) is 236 bytes, 237 with its newline, which leaves 19 of the last 256 bytes: a
    // newline and the final 18 bytes of the notification. The scan must join these to the chunk
    // before. When a launch is met first, reading backwards, an older notice for that task no
    // longer counts. The padded notice has 1536 extra bytes against a limit of 512 and is skipped.
    const std::vector<Case> cases = {
        {"both finished", launchRow("u1") + "\n" + launchRow("u2") + "\n" + notificationRow("b1", "u1") + "\n" +
                              notificationRow("b2", "u2") + "\n",
         {"u1", "b1", "u2", "b2"}},
        {"a row across the boundary", launchRow("u1") + "\n" + straddling + "\n" + filler(chunk - 60) + "\n",
         {"u1", "b1"}},
        {"the launch reached first", notificationRow("b1", "u1") + "\n" + launchRow("u1") + "\n", {}},
        {"a notice naming no pending id", notificationRow("other", "u9") + "\n", {}},
        {"a row over the line limit", launchRow("u2") + "\n" + notificationRow("b1", "u1", 3 * maxLine) + "\n" +
                                          filler(10) + "\n",
         {}},
        {"no final newline", notificationRow("b2", "u2"), {"u2", "b2"}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        const std::string path = folder.write("t.jsonl", c.content);
        // A finished task puts both its ids into the set, the tool use id and the task id, so a
        // caller can match on either.
        EXPECT_EQ(Ledger::transcriptCompletedLedgerIds(ledger, path, chunk, maxLine), c.completed) << c.name;
    }
    EXPECT_TRUE(Ledger::transcriptCompletedLedgerIds(ledger, folder.file("missing.jsonl"), chunk, maxLine).empty());
    // A path that cannot be read as a file gives an empty set, the same answer as a transcript in
    // which nothing finished.
    EXPECT_TRUE(Ledger::transcriptCompletedLedgerIds(ledger, folder.path(), chunk, maxLine).empty()) << "a folder";

    // The budget stops a scan before it reaches an early finishing row.
    const std::string path = folder.write("long.jsonl", notificationRow("b1", "u1") + "\n" + filler(4 * chunk) + "\n");
    // The line limit is raised to 4096 because the filler row is 1064 bytes; at 512 it would be
    // over the limit, and the result would not depend on the budget alone.
    EXPECT_EQ(Ledger::transcriptCompletedLedgerIds(ledger, path, chunk, maxLine * 8), (std::set<std::string>{"u1", "b1"}));
    // A budget of 512 bytes runs out inside the filler row, so the notice on the first line is
    // never reached and the task counts as unfinished.
    EXPECT_TRUE(Ledger::transcriptCompletedLedgerIds(ledger, path, chunk, maxLine * 8, 2 * chunk).empty());
}

TEST(RestoredBackgroundLedger, knowsTheRowThatLaunchedATool) {
    struct Case {
        std::string row;
        bool launch;
    };
    // A launch is an assistant row whose content is a list holding a tool_use block with the
    // wanted id. The id alone is not enough: a user row, a row without a type, a plain text
    // mention, a row cut short and a top-level array each give false. A block with the id but no
    // type is passed over, and the next block still matches.
    const std::vector<Case> cases = {
        {launchRow("u1"), true},
        {launchRow("u2"), false},
        {R"({"type":"user","message":{"content":[{"type":"tool_use","id":"u1"}]}})", false},
        {R"({"message":{"content":[{"type":"tool_use","id":"u1"}]}})", false},
        {R"({"type":"assistant","message":{"content":[{"id":"u1"},{"type":"tool_use","id":"u1"}]}})", true},
        {R"({"type":"assistant","message":{"content":"tool_use u1"}})", false},
        {R"({"type":"assistant","message":{"content":[{"type":"tool_use","id":"u1"})", false},
        {"[1,2]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Ledger::isLaunchRow(c.row, "u1"), c.launch) << c.row;
}

} // namespace
} // namespace torvel
