/*
 * Checks how Codex homes are found and read. The list of homes joins the default or configured
 * one, those remembered from running processes and those discovered on disk, and the reader turns
 * each home into one signals record. Small memos sit in between: for homes seen running, for a
 * rollout's creator and limits, and for readings asked for directly. Fake processes and a
 * temporary folder supply the input, and time is passed in, so expiry is tested without waiting.
 */
#include "Torvel/Usage/Codex/CodexHomeReader.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace torvel {
namespace {

using testing::TemporaryFolder;

const TimePoint now = timePointFromSecondsSince1970(1'800'000'000);

struct FakeProcesses {
    // An empty optional stands for a process whose environment could not be read, which differs
    // from an environment without CODEX_HOME.
    std::map<std::int32_t, std::optional<CodexHomes::Environment>> environments;

    // The callbacks keep a pointer to this object, so it must outlive the result. In return, later
    // changes to environments show up in a CodexLiveHomes built earlier.
    CodexLiveHomes live(const std::string& homeDir) {
        return CodexLiveHomes{
            [this] {
                std::vector<std::int32_t> pids;
                for (const auto& [pid, environment] : environments) pids.push_back(pid);
                return pids;
            },
            [this](std::int32_t pid) { return environments.at(pid); },
            homeDir,
        };
    }
};

// .codex-old has no number and .codex3 no sessions folder, so both drop out, as does notes. The
// result is in text order, which puts .codex12 before .codex2.
TEST(CodexHomes, discoversNumberedHomesWithSessionsAndOrdersEveryHomeOnce) {
    TemporaryFolder home("codex-homes");
    std::filesystem::create_directories(home.file(".codex2/sessions"));
    std::filesystem::create_directories(home.file(".codex-old/sessions"));
    std::filesystem::create_directories(home.file(".codex3"));
    std::filesystem::create_directories(home.file(".codex12/sessions"));
    const std::vector<std::string> entries{".codex2", ".codex-old", ".codex3", ".codex12", "notes"};
    const auto isFolder = [](const std::string& path) { return std::filesystem::is_directory(path); };
    const std::vector<std::string> discovered = CodexHomes::discover(home.path(), entries, isFolder);
    EXPECT_EQ(discovered, (std::vector<std::string>{home.file(".codex12"), home.file(".codex2")}));

    const std::string h = home.path();
    EXPECT_EQ(CodexHomes::ordered({}, h, {}, {}), std::vector<std::string>{h + "/.codex"})
        << "the default home is listed whether it exists or not";
    // "~/.codex/" is expanded and loses its trailing slash, so it names the default home and is
    // listed once. The remembered home comes next and the discovered ones last.
    EXPECT_EQ(CodexHomes::ordered({{"CODEX_HOME", "~/.codex/"}}, h, {h + "/.codex5"}, discovered),
              (std::vector<std::string>{h + "/.codex", h + "/.codex5", h + "/.codex12", h + "/.codex2"}));
    // A relative CODEX_HOME is not used, and the list falls back to the default home.
    EXPECT_EQ(CodexHomes::ordered({{"CODEX_HOME", "relative"}}, h, {}, {}), std::vector<std::string>{h + "/.codex"});
}

TEST(CodexLiveHomes, anUnreadableEnvironmentHidesEveryHomeInUseButNotTheNamedOnes) {
    FakeProcesses processes;
    // Process 10 names its home, while process 11 has a readable environment without CODEX_HOME
    // and so counts as using the default. That default is in use but not named.
    processes.environments = {{10, CodexHomes::Environment{{"CODEX_HOME", "~/.codex2/"}}},
                              {11, CodexHomes::Environment{}}};
    const CodexLiveHomes live = processes.live("/home/u");
    EXPECT_EQ(live.inUse(), (std::set<std::string>{"/home/u/.codex", "/home/u/.codex2"}));
    EXPECT_EQ(live.named(), std::vector<std::string>{"/home/u/.codex2"});

    processes.environments[12] = std::nullopt;
    // The unreadable process could be using any home, so the answer is unknown and not a partial
    // set that would make other homes look free.
    EXPECT_EQ(live.inUse(), std::nullopt);
    EXPECT_EQ(live.named(), std::vector<std::string>{"/home/u/.codex2"});
}

// 604,800 seconds are seven days. .codex7 was seen exactly that long ago and is still kept; one
// second later it is gone. .codex8 is past the limit from the start.
TEST(CodexHomesMemo, keepsAHomeForSevenDaysAfterItWasLastSeen) {
    CodexHomesMemo memo;
    memo.note({"/h/.codex6"}, addingSeconds(now, -6 * 86'400.0));
    memo.note({"/h/.codex8"}, addingSeconds(now, -8 * 86'400.0));
    memo.note({"/h/.codex7"}, addingSeconds(now, -604'800.0));
    EXPECT_EQ(memo.homes(now, 604'800), (std::vector<std::string>{"/h/.codex6", "/h/.codex7"}));
    EXPECT_EQ(memo.homes(addingSeconds(now, 1), 604'800), std::vector<std::string>{"/h/.codex6"});
}

TEST(CodexReadingMemos, readOnceUntilTheRolloutChangesAndEmptyWholeAtTheirLimit) {
    CodexCreatorMemo creators;
    int headReads = 0;
    const CodexCreatorMemo::Read readHead = [&](const std::string&) -> std::optional<std::string> {
        ++headReads;
        return std::nullopt;
    };
    EXPECT_EQ(creators.id("/r/a", readHead), std::nullopt);
    EXPECT_EQ(creators.id("/r/a", readHead), std::nullopt);
    EXPECT_EQ(headReads, 1) << "a rollout without a creator is remembered too";
    // Adds limit - 1 further paths to /r/a, which fills the memo exactly and brings the reads to
    // limit.
    for (std::size_t i = 1; i < CodexCreatorMemo::limit; ++i) creators.id("/r/" + std::to_string(i), readHead);
    // One path too many: this read is number limit + 1 and empties the memo, so the next line has
    // to read /r/a again, making limit + 2.
    creators.id("/r/full", readHead);
    creators.id("/r/a", readHead);
    EXPECT_EQ(headReads, static_cast<int>(CodexCreatorMemo::limit) + 2) << "the full memo was emptied";

    CodexReadingMemo readings;
    int tailReads = 0;
    const CodexReadingMemo::Read readTail = [&](const CodexUsageReader::Rollout&) {
        ++tailReads;
        return std::optional<CodexUsageReader::Reading>{};
    };
    readings.reading({"/r/a", now}, readTail);
    readings.reading({"/r/a", now}, readTail);
    // Same path but a later modification time, so the remembered reading no longer applies. Three
    // calls make two reads, and the second call shows that an empty result is remembered as well.
    readings.reading({"/r/a", addingSeconds(now, 1)}, readTail);
    EXPECT_EQ(tailReads, 2);
}

class CodexHomeReaderTest : public ::testing::Test {
protected:
    TemporaryFolder home{"codex-home-reader"};
    FakeProcesses processes;
    // Shared with each reader the fixture builds, so a reading stored after the reader was made
    // still reaches it. It needs home's path and must be declared after home.
    CodexAskedReadingMemo asked{home.path()};

    CodexHomeReader reader(CodexHomes::Environment environment = {}) {
        return CodexHomeReader(std::move(environment), home.path(), processes.live(home.path()),
                               CodexHomeReader::Files::system(), asked);
    }

    // A rollout of Codex session `session`, in the home folder's `codexHome`, created by `account`, whose
    // last line holds limits.
    void rollout(const std::string& codexHome, const std::string& session, const std::string& account,
                 double usedPercent) {
        // The test's now is 2027-01-15T08:00:00Z, so the dated folder and the timestamps in the
        // rollout agree with it.
        const std::string name = codexHome + "/sessions/2027/01/15/rollout-2027-01-15T08-00-00-" + session + ".jsonl";
        const std::string path = home.file(name);
        // Resets an hour after now, so the limits are still current when the test reads them.
        const long long reset = static_cast<long long>(secondsSince1970(now)) + 3'600;
        // Two JSON lines: the first names the session and its creator, the second carries the
        // limits. The 300-minute window is the five-hour one.
        home.write(name,
                   R"({"type":"session_meta","payload":{"id":")" + session + R"(","creator_account_id":")" + account +
                       "\"}}\n" + R"({"timestamp":"2027-01-15T08:00:01Z","type":"event_msg","payload":{"type":"token_count","rate_limits":{"primary":{"used_percent":)" +
                       std::to_string(usedPercent) + R"(,"window_minutes":300,"resets_at":)" + std::to_string(reset) +
                       "}}}}\n");
        // Modified at the test's now, so the rollout is inside the reading window.
        const timespec stamp{static_cast<time_t>(secondsSince1970(now)), 0};
        // Access time, then modification time. They are set after the write, because writing would
        // stamp the file with the real clock.
        const timespec times[2] = {stamp, stamp};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
};

// The temporary home is empty, so the one record stands for the default folder that was never
// created.
TEST_F(CodexHomeReaderTest, buildsOneSignalsRecordPerHomeEvenWithoutCodex) {
    CodexHomeReader noCodex = reader();
    const std::vector<AccountUsageReader::DirSignals> signals = noCodex.signals(now);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_EQ(signals[0].dir, home.file(".codex"));
    EXPECT_EQ(signals[0].provider, MeterProvider::codex);
}

TEST_F(CodexHomeReaderTest, readsEachHomesRolloutsAndTakesInAnAskedReadingOfItsAccount) {
    const std::string second = home.file(".codex2");
    rollout(".codex2", "019b0000-0000-7000-8000-000000000001", "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", 42);
    CodexHomeReader both = reader();
    std::vector<AccountUsageReader::DirSignals> signals = both.signals(now);
    ASSERT_EQ(signals.size(), 2u);
    EXPECT_EQ(signals[1].dir, second);
    EXPECT_EQ(signals[1].codexAccount, "codex-account:aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
    ASSERT_FALSE(signals[1].readings.empty());

    RateWindows windows;
    // 7 percent differs from the rollout's 42, so finding it among the readings proves that the
    // asked reading was taken in.
    windows.fiveHour = RateWindow{7, addingSeconds(now, 600), 300};
    // Stored with a trailing slash and looked up without one, so both spellings must lead to the
    // same entry.
    asked.store(second + "/", CodexUsageReader::askedReading(second, windows, "plus", "codex-account:aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", now),
                "codex-account:aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee");
    signals = both.signals(now);
    const auto& readings = signals[1].readings;
    EXPECT_TRUE(std::any_of(readings.begin(), readings.end(), [](const AccountUsageReader::UsageReading& reading) {
        return reading.windows.fiveHour && reading.windows.fiveHour->usedPercentage == 7;
    }));
    EXPECT_FALSE(asked.reading(second, "codex-account:other", now)) << "another account's home drops the entry";
    // The right account finds nothing any more either: the lookup with the other account removed
    // the entry and did not merely refuse it.
    EXPECT_FALSE(asked.reading(second, "codex-account:aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", now));
}

TEST_F(CodexHomeReaderTest, keepsTheHomeOfACodexSeenRunningInTheLastWeek) {
    processes.environments = {{10, CodexHomes::Environment{{"CODEX_HOME", home.file("work-codex")}}}};
    CodexHomeReader live = reader();
    // This first call has to happen while the process is listed, since it is what notes the home.
    // The remembered home comes after the default one, hence back().
    EXPECT_EQ(live.homes(now).back(), home.file("work-codex"));
    processes.environments.clear();
    EXPECT_EQ(live.homes(addingSeconds(now, 6 * 86'400.0)).back(), home.file("work-codex"));
    // The same reader is asked eight days after the process was last seen. The read at six days
    // did not renew the home; otherwise it would be only two days old here.
    EXPECT_EQ(live.homes(addingSeconds(now, 8 * 86'400.0)), std::vector<std::string>{home.file(".codex")});
}

// At now the five-hour window has already reset, but the seven-day one has 60 seconds left, so the
// entry stays. At exactly now + 60 both have reset and the read finds nothing.
TEST(CodexAskedReadingMemo, dropsAnEntryOnceBothWindowsHaveReset) {
    CodexAskedReadingMemo memo("/home/u");
    RateWindows windows;
    windows.fiveHour = RateWindow{10, addingSeconds(now, -1), 300};
    windows.sevenDay = RateWindow{20, addingSeconds(now, 60), 10'080};
    // Stored under "~/.codex2" and read back by the full path, so the memo expands the tilde with
    // the home folder it was given.
    memo.store("~/.codex2", CodexUsageReader::askedReading("/home/u/.codex2", windows, std::nullopt, "k", now), "k");
    EXPECT_TRUE(memo.reading("/home/u/.codex2", "k", now));
    EXPECT_FALSE(memo.reading("/home/u/.codex2", "k", addingSeconds(now, 60)));
    EXPECT_FALSE(memo.forget("/home/u/.codex2")) << "the reset entry was dropped by the read";
}

} // namespace
} // namespace torvel
