/*
 * Checks how the rollout file of a working folder is found, and which model and folder are read
 * from it. Rollouts lie in year/month/day folders; the tests build such a tree in a temporary
 * folder and pass in the base path and the current time, so nothing depends on the user's own
 * sessions. The lookup by thread id asks a state database first and scans the day folders only
 * when that gives no existing file.
 */
#include "TorvelCore/Codex/CodexRollouts.h"

#include "Support/SQLiteFixture.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace torvel;

namespace {

// Noon today in local time, so a day back is always yesterday's folder.
TimePoint localNoon() {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    // Noon leaves twelve hours on either side, so even a one-hour clock change between the two
    // days cannot move a step of 24 hours into the wrong date.
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    return TimePoint(std::chrono::seconds(std::mktime(&local)));
}

// Uses local time, like localNoon. tm_year counts from 1900 and tm_mon from 0, and the padding
// gives names such as 2024/03/05.
std::string dayPath(TimePoint day) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(day);
    std::tm local {};
    ::localtime_r(&seconds, &local);
    char name[32];
    std::snprintf(name, sizeof name, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return name;
}

std::string firstLine(const std::string& cwd) {
    return R"({"type":"session_meta","payload":{"cwd":")" + cwd + R"(","model":"gpt-5"}})" "\n";
}

// Sets access and modification time alike, in whole seconds, so a test can age a file without
// waiting.
void setModified(const std::string& path, TimePoint at) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(CodexRollouts, findsTheNewestRolloutOfAFolderInTheRecentDays) {
    const torvel::testing::TemporaryFolder folder("torvel-rollouts");
    const std::string base = folder.path() + "/sessions";
    const TimePoint now = localNoon();
    const TimePoint yesterday = now - std::chrono::hours(24);
    // Yesterday's file has the higher number, 2 against 1, so the check below fails if names are
    // compared without regard to the day.
    const std::string older = folder.write("sessions/" + dayPath(yesterday) + "/rollout-2-a.jsonl", firstLine("/work/app"));
    // The turn context names another model than the first line, and the expected "o4" shows that
    // it wins. The /work/other file has no such record and falls back to "gpt-5".
    const std::string today = folder.write("sessions/" + dayPath(now) + "/rollout-1-b.jsonl",
                                           firstLine("/work/app") + R"({"type":"turn_context","payload":{"model":"o4"}})" "\n");
    folder.write("sessions/" + dayPath(now) + "/rollout-3-c.jsonl", firstLine("/work/other"));
    folder.write("sessions/" + dayPath(now - std::chrono::hours(24 * 8)) + "/rollout-9.jsonl", firstLine("/work/old"));
    folder.write("sessions/" + dayPath(now) + "/notes.txt", "");

    EXPECT_EQ(CodexRollouts::newestRolloutOf("/work/app", base, std::nullopt, now), today) << "the newer day first";
    EXPECT_EQ(CodexRollouts::readModelFromCodexStore("/work/app", base, std::nullopt, now), "o4");
    EXPECT_EQ(CodexRollouts::readModelFromCodexStore("/work/other", base, std::nullopt, now), "gpt-5");
    EXPECT_EQ(CodexRollouts::readModelFromCodexStore("/work/old", base, std::nullopt, now), std::nullopt) << "eight days ago";
    EXPECT_EQ(CodexRollouts::readModelFromCodexStore(std::nullopt, base, std::nullopt, now), std::nullopt);
    EXPECT_EQ(CodexRollouts::codexSessionCwd(older), "/work/app");

    // A rollout left unwritten since well before the process started is not its own.
    const TimePoint start = now;
    // Today's file is 11 seconds older than the start and is refused; yesterday's is 9 seconds
    // older and still accepted. The tolerance lies between the two, and the earlier day wins
    // although today's folder is searched first.
    setModified(today, addingSeconds(start, -11));
    setModified(older, addingSeconds(start, -9));
    EXPECT_EQ(CodexRollouts::newestRolloutOf("/work/app", base, start, now), older);
}

TEST(CodexRollouts, takesTheTwentyNewestOfADay) {
    const torvel::testing::TemporaryFolder folder("torvel-rollouts");
    // Twenty-five files with two-digit numbers, so sorting by name equals sorting by number. The
    // twenty kept run from 34 down to 15.
    for (int index = 10; index < 35; ++index) folder.write("day/rollout-" + std::to_string(index) + ".jsonl", "");
    // The second folder does not exist and must simply add nothing.
    const std::vector<std::string> paths = CodexRollouts::scanCodexDir({folder.path() + "/day", folder.file("none")}, std::nullopt);
    ASSERT_EQ(paths.size(), 20u);
    EXPECT_EQ(paths.front(), folder.file("day/rollout-34.jsonl"));
    EXPECT_EQ(paths.back(), folder.file("day/rollout-15.jsonl"));
}

TEST(CodexRollouts, prefersTheStateDatabasesRolloutWhileItExists) {
    const torvel::testing::TemporaryFolder folder("torvel-rollouts");
    const TimePoint now = localNoon();
    const std::string base = folder.path() + "/sessions";
    const std::string scanned = folder.write("sessions/" + dayPath(now) + "/rollout-1.jsonl", firstLine("/work/app"));
    // Lies outside the sessions tree, where the scan cannot reach it, so the returned path tells
    // which of the two sources answered.
    const std::string stored = folder.write("elsewhere/t1.jsonl", firstLine("/work/app"));
    const std::string state = folder.file("state_5.sqlite");
    ASSERT_EQ(torvel::testing::executeSQL(state, "CREATE TABLE threads (id TEXT, rollout_path TEXT);"
                                                 "INSERT INTO threads VALUES ('t1', '" + stored + "');"
                                                 "INSERT INTO threads VALUES ('t2', '/gone/t2.jsonl');"),
              "");
    EXPECT_EQ(CodexRollouts::codexTranscriptPath("t1", "/work/app", std::nullopt, state, base, now), stored);
    EXPECT_EQ(CodexRollouts::codexTranscriptPath("t2", "/work/app", std::nullopt, state, base, now), scanned)
        << "a deleted rollout falls back to the scan";
    // Without a database file the thread id leads nowhere, and the scan by working folder takes
    // over.
    EXPECT_EQ(CodexRollouts::codexTranscriptPath("t1", "/work/app", std::nullopt, folder.file("missing.sqlite"), base, now),
              scanned);
    // The stored file is gone and there is no working folder to scan for, so nothing is left to
    // return.
    EXPECT_EQ(CodexRollouts::codexTranscriptPath("t2", std::nullopt, std::nullopt, state, base, now), std::nullopt);
}
