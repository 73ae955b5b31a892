/*
 * Drives DoneRecordLog through record and observe, then reads the file back as JSON rows and
 * compares their fields, their number and the size of the file. WrittenDoneRecordLog supplies an
 * enabled log with its own folder, and tests that need another byte limit, another user or a
 * disabled log build a DoneRecordLog directly. The first half covers the contents of a row:
 * numbering, session pseudonym, agent, idle minutes and counts. The DoneRecordLogRefusal half
 * prepares links, owners, modes, limits, locks or failed writes on the file system first, because
 * the log meets them when it writes a row.
 */
#include "Support/WrittenDoneRecordLog.h"
#include "TorvelCore/Support/Digest/SHA256.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace torvel;
using torvel::testing::WrittenDoneRecordLog;

namespace {

const TimePoint born = timePointFromSecondsSince1970(1'700'000'000);
// The quarter second has an exact binary form, so the row's ts can be compared for equality while
// still showing that fractions of a second survive.
const TimePoint now = timePointFromSecondsSince1970(1'700'003'600.25);

SessionSnapshot session(std::string source = "claude") {
    SessionSnapshot s(born, TorvelClock([] { return born; }));
    s.source = std::move(source);
    return s;
}

BackgroundTask task(bool isMonitor) {
    return BackgroundTask("tool-1", "watch", born, false, false, isMonitor);
}

// Gives 0 when the size cannot be read, so a missing file and an empty one look the same to
// callers.
std::uintmax_t sizeOf(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Uses lstat so that a symbolic link would report its own mode and not its target's. The mask
// removes the file type bits, and the zeroed struct makes a failed call yield 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(DoneRecordLog, rowsAreNumberedFromOneAndNameTheSessionByARunPseudonym) {
    WrittenDoneRecordLog file;
    file.log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    file.log.record(DoneRecordLog::Kind::untick, "s1", session(), now);
    const std::vector<JSON> rows = file.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("version"), 1);
    EXPECT_EQ(rows[0].at("sequence"), 1);
    EXPECT_EQ(rows[1].at("sequence"), 2);
    EXPECT_EQ(rows[0].at("kind"), "tick");
    EXPECT_EQ(rows[0].at("run"), file.log.run().uuidString());
    EXPECT_EQ(rows[0].at("ts").get<double>(), secondsSince1970(now));
    EXPECT_EQ(rows[0].at("firstObservation"), false);
    EXPECT_EQ(rows[0].at("session"), rows[1].at("session"));

    // The pseudonym is the first 8 bytes of the digest in lowercase hex, hence 16 characters. It
    // depends on both the run and the session id, so rows of one session can be joined within a
    // run but not across runs.
    const std::string pseudonym = rows[0].at("session");
    EXPECT_EQ(pseudonym.size(), 16u);
    EXPECT_EQ(pseudonym.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The separator has to be built as a one-character string: appending the literal "\0" would
    // stop at its terminator and add nothing.
    const std::string text = file.log.run().uuidString() + std::string(1, '\0') + "s1";
    const auto digest = SHA256::digest(text);
    char expected[17];
    // Two digits plus a terminator fill the size of 3, and the next pass overwrites the
    // terminator. The last pass starts at offset 14 and ends with the terminator at index 16, the
    // final slot of the array.
    for (int i = 0; i < 8; ++i) std::snprintf(expected + 2 * i, 3, "%02x", digest[static_cast<std::size_t>(i)]);
    EXPECT_EQ(pseudonym, expected);

    // A second log has a run of its own, so the same id "s1" must come out under another
    // pseudonym.
    WrittenDoneRecordLog nextRun;
    nextRun.log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_NE(nextRun.rows().at(0).at("session"), pseudonym);

    EXPECT_EQ(modeOf(file.path()), 0600u);
    EXPECT_EQ(modeOf(std::filesystem::path(file.path()).parent_path().string()), 0700u);
}

TEST(DoneRecordLog, thePseudonymOfAFixedRunIsStable) {
    // A fixed run makes the token a constant, so any change in how it is derived shows up here
    // even if it keeps the length and the alphabet.
    const UUID run = *UUID::fromString("00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(DoneRecordLog::token("abc", run), "d62dc3eb0c29aff3");
    EXPECT_NE(DoneRecordLog::token("abd", run), DoneRecordLog::token("abc", run));
}

TEST(DoneRecordLog, aDisabledLogWritesNothingAndBeginsNoRow) {
    torvel::testing::TemporaryFolder folder("torvel-done-record");
    DoneRecordLog log(false, folder.file("done-record.jsonl"), 1000);
    log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    log.observe({{"s1", session()}}, now);
    // Neither entry point takes a sequence number while the log is disabled. An enabled log that
    // drops a row does take one, as the refusal tests show.
    EXPECT_EQ(log.sequence(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.file("done-record.jsonl")));
    // A negative limit is raised to 0, so later size comparisons never meet a value below zero.
    EXPECT_EQ(DoneRecordLog(true, "x", -5).maximumBytes(), 0);
}

TEST(DoneRecordLog, aProcessEndIsWrittenOncePerSessionBirth) {
    WrittenDoneRecordLog file;
    SessionSnapshot card = session();
    file.log.record(DoneRecordLog::Kind::processEnd, "s1", card, now);
    file.log.record(DoneRecordLog::Kind::processEnd, "s1", card, now);
    // The start time is part of what identifies a birth. The second call repeats the first birth
    // and adds nothing, while a start 60 seconds later counts as new, which gives two rows from
    // three calls.
    card.startTime = addingSeconds(born, 60);
    file.log.record(DoneRecordLog::Kind::processEnd, "s1", card, now);
    EXPECT_EQ(file.kinds(), (std::vector<std::string>{"process_end", "process_end"}));

    // A process end leaves an observation behind: the next look is no first sight.
    SessionSnapshot resting = session();
    resting.turnEndSeen = true;
    // Six minutes of rest pass the 5 minute quiet threshold but not the one at 15, so observe adds
    // exactly one row. With two process ends for s1 and one for s2 that makes four.
    resting.enteredBucketAt = addingSeconds(now, -6 * 60);
    file.log.record(DoneRecordLog::Kind::processEnd, "s2", resting, now);
    file.log.observe({{"s2", resting}}, now);
    ASSERT_EQ(file.rows().size(), 4u);
    EXPECT_EQ(file.rows().back().at("kind"), "shadow_quiet");
    EXPECT_EQ(file.rows().back().at("firstObservation"), false);
}

// The match is case-sensitive and covers the whole name: "Claude", an unlisted tool and an empty
// source all become "other". Ticks are not deduplicated, so reusing session "s" still gives one
// row per case, in case order.
TEST(DoneRecordLog, namesTheAgentFromTheSourceExactly) {
    const struct {
        const char* source;
        const char* agent;
    } cases[] = {{"claude", "claude"},          {"cursor-cli", "cursor-cli"}, {"google-antigravity", "google-antigravity"},
                 {"codybuddycn", "codybuddycn"}, {"Claude", "other"},         {"my-tool", "other"},
                 {"", "other"}};
    WrittenDoneRecordLog file;
    for (const auto& c : cases) file.log.record(DoneRecordLog::Kind::tick, "s", session(c.source), now);
    const std::vector<JSON> rows = file.rows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].at("agent"), cases[i].agent) << cases[i].source;
}

TEST(DoneRecordLog, idleMinutesCountOnlyFromACleanRestAtOrBeforeTheRow) {
    const struct {
        const char* name;
        AgentActivity status;
        bool turnEndSeen;
        // Counts backwards from the row: 600 is ten minutes earlier, and -30 puts the start of the
        // rest half a minute after the row, where no elapsed time can be given.
        double enteredSecondsBefore;
        std::optional<double> minutes;
    } cases[] = {
        {"idle ten minutes", AgentActivity::idle, true, 600, 10},
        {"finished just now", AgentActivity::finishedFlare, true, 0, 0},
        {"no turn end", AgentActivity::idle, false, 600, std::nullopt},
        {"needs the user", AgentActivity::needsInput, true, 600, std::nullopt},
        {"working", AgentActivity::working, true, 600, std::nullopt},
        {"entered after the row", AgentActivity::idle, true, -30, std::nullopt},
    };
    WrittenDoneRecordLog file;
    for (const auto& c : cases) {
        SessionSnapshot card = session();
        card.status = c.status;
        card.turnEndSeen = c.turnEndSeen;
        card.enteredBucketAt = addingSeconds(now, -c.enteredSecondsBefore);
        file.log.record(DoneRecordLog::Kind::idleSweep, "s", card, now);
    }
    const std::vector<JSON> rows = file.rows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (!cases[i].minutes) {
            // Without a usable rest both keys are left out, not written as null or zero. A zero
            // would be confused with "finished just now", which does write 0 minutes.
            EXPECT_FALSE(rows[i].contains("minutesSinceTurnEnd"));
            EXPECT_FALSE(rows[i].contains("elapsedBasis"));
            continue;
        }
        // Minutes come from subtracting time points and dividing, so a small tolerance absorbs the
        // rounding.
        EXPECT_NEAR(rows[i].at("minutesSinceTurnEnd").get<double>(), *cases[i].minutes, 1e-9);
        EXPECT_EQ(rows[i].at("elapsedBasis"), "idle_bucket");
    }
}

TEST(DoneRecordLog, rowFactsCountWorkChildrenMonitorsAndAsks) {
    WrittenDoneRecordLog file;
    SessionSnapshot asking = session();
    asking.status = AgentActivity::needsInput;
    // A lone monitor task counts under monitors but not as background work, and the row still says
    // running is false.
    asking.backgroundTasks = {task(true)};
    asking.openPrompts = {OpenPrompt{"p1", PromptKind::permission, PromptOrigin::socket, born}};
    file.log.record(DoneRecordLog::Kind::dismissNeedsYou, "a", asking, now);

    SessionSnapshot busy = session();
    busy.declaredDone = true;
    // Of three tasks the two that are not monitors make backgroundWork 2. The monitor task and the
    // two monitor ids below give monitors 2, not 3, so the two sources are not added together.
    busy.backgroundTasks = {task(false), task(false), task(true)};
    busy.monitorTaskIds = {"m1", "m2"};
    busy.subagents.emplace("x", SubagentState("x", "Explore", TorvelClock([] { return born; })));
    SubagentProgress ledger(ProgressScope::conversation, "b");
    // Two children are running and one is unknown, and they are reported apart. The subagent "x"
    // above does not raise the running count to 3 once this ledger is present.
    ledger.seedRetained({ProgressEntry{ProgressChildKey{"claude", "c1", "c1-birth"}, "w", ProgressOutcome::running, {}, false, {}, {}},
                         ProgressEntry{ProgressChildKey{"claude", "c2", "c2-birth"}, "w", ProgressOutcome::running, {}, false, {}, {}},
                         ProgressEntry{ProgressChildKey{"claude", "c3", "c3-birth"}, "w", ProgressOutcome::unknown, {}, false, {}, {}}});
    busy.subagentProgress = ledger;
    file.log.record(DoneRecordLog::Kind::archiveUser, "b", busy, now);

    const std::vector<JSON> rows = file.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("bucket"), 0);
    EXPECT_EQ(rows[0].at("running"), false);
    EXPECT_EQ(rows[0].at("backgroundWork"), 0);
    EXPECT_EQ(rows[0].at("monitors"), 1);
    EXPECT_EQ(rows[0].at("openAsks"), 1);
    EXPECT_EQ(rows[0].at("runningChildren"), 0);
    EXPECT_EQ(rows[1].at("bucket"), 2);
    EXPECT_EQ(rows[1].at("declared"), true);
    EXPECT_EQ(rows[1].at("running"), true);
    EXPECT_EQ(rows[1].at("backgroundWork"), 2);
    EXPECT_EQ(rows[1].at("monitors"), 2);
    EXPECT_EQ(rows[1].at("runningChildren"), 2);
    EXPECT_EQ(rows[1].at("unknownChildren"), 1);
}

// Each refusal drops the one row it meets and leaves what is there as it was.
class DoneRecordLogRefusal : public ::testing::Test {
protected:
    // The limit of 4096 bytes leaves room for the few rows written here, so a dropped row is due
    // to the condition under test and not to a full file.
    WrittenDoneRecordLog file{4096};
    std::string folder() const { return std::filesystem::path(file.path()).parent_path().string(); }
    // Sets the folder to 0700 explicitly because create_directories leaves the mode to the process
    // umask. It returns void because ASSERT_EQ can only be used in a function that does.
    void seed() {
        std::filesystem::create_directories(folder());
        ::chmod(folder().c_str(), 0700);
        file.log.record(DoneRecordLog::Kind::tick, "seed", session(), now);
        ASSERT_EQ(file.rows().size(), 1u);
    }
    // A dropped row still uses up its sequence number, so a reader can notice the loss as a gap.
    // The unchanged size shows that no part of the row stayed behind.
    void expectOneRowDropped(std::uintmax_t sizeBefore) {
        const std::uint64_t begun = file.log.sequence();
        file.log.record(DoneRecordLog::Kind::untick, "s1", session(), now);
        EXPECT_EQ(file.log.sequence(), begun + 1);
        EXPECT_EQ(sizeOf(file.path()), sizeBefore);
    }
};

TEST_F(DoneRecordLogRefusal, aSymbolicLinkAtTheFileIsNotFollowed) {
    std::filesystem::create_directories(folder());
    // The target starts out empty, so a single byte written through the link would show in its
    // size.
    const std::string target = file.folder.write("elsewhere.jsonl", "");
    std::filesystem::create_symlink(target, file.path());
    file.log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_EQ(sizeOf(target), 0u);
}

TEST_F(DoneRecordLogRefusal, aSymbolicLinkAtTheFolderIsNotFollowed) {
    const std::string real = file.folder.file("real");
    std::filesystem::create_directories(real);
    // Here the link stands in place of the record folder itself, and the check looks for the file
    // in the real folder behind it.
    std::filesystem::create_symlink(real, folder());
    file.log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_FALSE(std::filesystem::exists(real + "/done-record.jsonl"));
}

TEST_F(DoneRecordLogRefusal, aSecondHardLinkIsRefused) {
    seed();
    // Both names now share one inode with a link count of 2. Making the link does not change the
    // size, so it can be measured afterwards.
    std::filesystem::create_hard_link(file.path(), file.folder.file("other-name"));
    expectOneRowDropped(sizeOf(file.path()));
}

TEST_F(DoneRecordLogRefusal, aFolderOfAnotherUserIsRefused) {
    std::filesystem::create_directories(folder());
    // The last argument is the user id the log expects as owner. Passing the next id makes the
    // test's own folder look foreign without needing any privilege.
    DoneRecordLog foreign(true, file.path(), 4096, ::getuid() + 1);
    foreign.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_FALSE(std::filesystem::exists(file.path()));
}

TEST_F(DoneRecordLogRefusal, aFileOfAnotherUserIsRefused) {
    seed();
    // A group of -1 leaves the group as it is. Changing the owner normally needs root, so an
    // ordinary run ends here as skipped.
    if (::chown(file.path().c_str(), ::getuid() + 1, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "giving a file to another user needs the privilege to do so";
    }
    expectOneRowDropped(sizeOf(file.path()));
}

// Unlike an extra link or a foreign owner, a mode that is too open does not cost the row: the log
// narrows 0644 to 0600 and appends.
TEST_F(DoneRecordLogRefusal, looserPermissionsAreTightenedAndTheRowWritten) {
    seed();
    ::chmod(file.path().c_str(), 0644);
    file.log.record(DoneRecordLog::Kind::untick, "s1", session(), now);
    EXPECT_EQ(file.rows().size(), 2u);
    EXPECT_EQ(modeOf(file.path()), 0600u);
}

TEST_F(DoneRecordLogRefusal, aFullFileAndAnOversizedRowAreDropped) {
    seed();
    const std::uintmax_t oneRow = sizeOf(file.path());
    // With the limit equal to the present size there is no byte left for another row, so the file
    // keeps its length.
    DoneRecordLog exactlyFull(true, file.path(), static_cast<std::int64_t>(oneRow));
    exactlyFull.record(DoneRecordLog::Kind::untick, "seed", session(), now);
    EXPECT_EQ(sizeOf(file.path()), oneRow);

    // A row longer than the whole limit is turned away before the file is created, yet it has
    // taken sequence number 1.
    DoneRecordLog tiny(true, file.folder.file("record/tiny.jsonl"), 10);
    tiny.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_EQ(tiny.sequence(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file.folder.file("record/tiny.jsonl")));

    // The second row has the same kind and session id as the first, so it should be about as long.
    // If a row took 300 bytes the limit would be 610, enough for two rows and not for three.
    DoneRecordLog roomForTwo(true, file.path(), static_cast<std::int64_t>(2 * oneRow + 10));
    roomForTwo.record(DoneRecordLog::Kind::tick, "seed", session(), now);
    EXPECT_EQ(file.rows().size(), 2u);
}

TEST_F(DoneRecordLogRefusal, aLockHeldByAnotherProcessDropsTheRowWithoutWaiting) {
    seed();
    // The child reports over "ready" once it has the lock, and the parent ends the child's wait by
    // closing "release". This fixes the order without sleeps.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to close its own copy of the write end of "release", or its final read would
    // never see end of file. It leaves through _exit so that the test framework's exit handlers do
    // not run twice.
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        const int fd = ::open(file.path().c_str(), O_WRONLY);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        // Blocks with the lock held until the parent closes its end. A log that waited for the
        // lock would therefore hang here, because the parent closes only after the record call has
        // returned.
        char byte;
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char ok = 'n';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    expectOneRowDropped(sizeOf(file.path()));
    ::close(release[1]);
    // Waiting for the child matters: its exit releases the lock, so the next record is sure to
    // find the file free.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    file.log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_EQ(file.rows().size(), 2u);
}

TEST_F(DoneRecordLogRefusal, aRowCutShortByAFailedWriteIsTakenBack) {
    seed();
    const std::uintmax_t before = sizeOf(file.path());
    // The size limit applies to a whole process and a lowered hard limit cannot normally be raised
    // again, so the failing write happens in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file may grow only a few bytes: the row is written in part, then refused.
        ::signal(SIGXFSZ, SIG_IGN);
        // Five bytes fit and the rest is refused. SIGXFSZ is ignored above because its default
        // action would kill the child before the log could undo the partial row.
        const rlimit limit{static_cast<rlim_t>(before + 5), static_cast<rlim_t>(before + 5)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        file.log.record(DoneRecordLog::Kind::untick, "s1", session(), now);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(sizeOf(file.path()), before);
    // The parent's next row must begin on a fresh line. Five leftover bytes would run into it and
    // spoil the JSON.
    file.log.record(DoneRecordLog::Kind::tick, "s1", session(), now);
    EXPECT_EQ(file.rows().size(), 2u);
}
