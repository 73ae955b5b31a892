/*
 * Traces how usage readings from several folders and tools are placed under accounts.
 * transcriptIndex maps sessions to transcripts, sessionActivity derives from their write times
 * when a session was last active, and dated uses such activity to correct the fetch times of
 * bridge readings. attribute then groups readings into families with the same weekly reset and
 * places them by votes, hints, folders and homes. Each step is called directly with built readings
 * and fixed times.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using namespace torvel;
using namespace torvel::AccountUsageReader;
using namespace std::chrono_literals;

namespace {

const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'003'200));   // a whole minute
// Fills the maps of attribute that a case leaves out. In order they are the account per folder,
// the first and the latest account per session and, after an argument left empty throughout, the
// account per Codex home.
const std::map<std::string, std::string> none;

RateWindow five(int used, TimePoint resets) { return RateWindow{used, resets, 300}; }
RateWindow week(int used, TimePoint resets) { return RateWindow{used, resets, 10080}; }

UsageReading reading(std::string dir, LimitsSource source, std::optional<RateWindow> fiveHour,
                     std::optional<RateWindow> sevenDay, TimePoint fetched = t0) {
    UsageReading r;
    r.dir = std::move(dir);
    r.windows = RateWindows{fiveHour, sevenDay};
    r.fetchedAt = fetched;
    r.source = source;
    return r;
}

// Works on its own copy, so calls can nest around reading(). An omitted hint clears an earlier
// one.
UsageReading session(UsageReading r, std::string id, std::optional<std::string> hint = std::nullopt) {
    r.sessionId = std::move(id);
    r.accountHint = std::move(hint);
    return r;
}

// Reduces a result to folder and session per account, in result order, so a case can compare who
// got what without spelling out times and percentages.
std::map<std::string, std::vector<std::string>> placement(const std::map<std::string, std::vector<UsageReading>>& result) {
    std::map<std::string, std::vector<std::string>> dirs;
    for (const auto& [account, readings] : result) {
        for (const UsageReading& r : readings) dirs[account].push_back(r.dir + (r.sessionId ? "#" + *r.sessionId : ""));
    }
    return dirs;
}

} // namespace

TEST(AccountUsageReaderAttribution, transcriptIndexTakesTheFolderThatSortsLast) {
    ClaudeUsageScanner::Snapshot a;
    a.transcripts = {{"s1", "/a/p/s1.jsonl"}, {"s2", "/a/p/s2.jsonl"}};
    ClaudeUsageScanner::Snapshot b;
    b.transcripts = {{"s1", "/b/p/s1.jsonl"}};
    // Both folders hold s1, and /b wins because it sorts after /a, although it is listed first
    // here.
    EXPECT_EQ(transcriptIndex({{"/b", b}, {"/a", a}}),
              (std::map<std::string, std::string>{{"s1", "/b/p/s1.jsonl"}, {"s2", "/a/p/s2.jsonl"}}));
}

// The known activity, t0 - 10s, is kept over the transcript's older write, and the herdr reading
// is passed over because of its source. A transcript written 700 s ago is still too fresh, while
// one of 721 s is taken. The orphan counts too, although its folder is not among the signals.
TEST(AccountUsageReaderAttribution, sessionActivityComesFromQuietTranscriptsOnly) {
    DirSignals folder;
    folder.dir = "/h/.claude";
    folder.readings = {session(reading("/h/.claude", LimitsSource::skerrowBridge, five(1, t0 + 1h), std::nullopt), "s700"),
                       session(reading("/h/.claude", LimitsSource::skerrowBridge, five(1, t0 + 1h), std::nullopt), "s721"),
                       session(reading("/h/.claude", LimitsSource::skerrowBridge, five(1, t0 + 1h), std::nullopt), "known"),
                       session(reading("/h/.claude", LimitsSource::herdr, five(1, t0 + 1h), std::nullopt), "herdr")};
    UsageBridgeCache::Reading orphan;
    orphan.sessions = {{"orphan", RateWindows{}, t0, std::nullopt, std::nullopt}};
    const std::map<std::string, std::string> transcripts{
        {"s700", "/t/s700"}, {"s721", "/t/s721"}, {"known", "/t/known"}, {"herdr", "/t/herdr"}, {"orphan", "/t/orphan"}};
    const std::map<std::string, TimePoint> written{
        {"/t/s700", t0 - 700s}, {"/t/s721", t0 - 721s}, {"/t/known", t0 - 3000s}, {"/t/herdr", t0 - 3000s},
        {"/t/orphan", t0 - 800s}};
    // Replaces the file system; at() throws for a path outside the table, so an unexpected lookup
    // fails the test.
    const auto lastWrite = [&](const std::string& path) -> std::optional<TimePoint> { return written.at(path); };
    const auto activity = sessionActivity({{"known", t0 - 10s}}, {folder}, {{"/gone", orphan}}, transcripts, t0, lastWrite);
    EXPECT_EQ(activity, (std::map<std::string, TimePoint>{{"known", t0 - 10s}, {"s721", t0 - 721s}, {"orphan", t0 - 800s}}));
}

// A bridge reading is dated two minutes after its session's activity, but not before its window
// began nor after its own fetch. The herdr readings that remain keep their dates.
TEST(AccountUsageReaderAttribution, datedDropsHerdrRepeatsAndDatesBridgeReadingsByActivity) {
    const TimePoint noon = t0;
    const UsageReading bridge1430 =
        session(reading("/h/.claude", LimitsSource::skerrowBridge, five(20, noon + 2h + 30min), std::nullopt, noon), "s");
    // This window began five hours before noon + 4h 30min, at noon - 30min. Activity plus two
    // minutes is noon - 58min, which is earlier, so the window's start is taken.
    const UsageReading bridge1630 =
        session(reading("/h/.claude", LimitsSource::skerrowBridge, five(20, noon + 4h + 30min), std::nullopt, noon), "s");
    // Activity plus two minutes would be noon + 7min, later than the fetch, so the date stays at
    // noon.
    const UsageReading lateActivity =
        session(reading("/h/.claude", LimitsSource::skerrowBridge, five(20, noon + 2h), std::nullopt, noon), "late");
    // Same folder, percentage and reset as bridge1430, hence dropped. The next two differ in
    // percentage or in folder and survive.
    const UsageReading herdrSame = reading("/h/.claude", LimitsSource::herdr, five(20, noon + 2h + 30min), std::nullopt);
    const UsageReading herdrOther = reading("/h/.claude", LimitsSource::herdr, five(21, noon + 2h + 30min), std::nullopt);
    const UsageReading herdrElsewhere = reading("/h/.claude-b", LimitsSource::herdr, five(20, noon + 2h + 30min), std::nullopt);
    const std::map<std::string, TimePoint> activity{{"s", noon - 1h}, {"late", noon + 5min}};

    const std::vector<UsageReading> result =
        dated({bridge1430, herdrSame, herdrOther, herdrElsewhere, bridge1630, lateActivity}, activity);
    ASSERT_EQ(result.size(), 5u);
    EXPECT_EQ(result[0].fetchedAt, noon - 1h + 2min);
    EXPECT_TRUE(result[0].datedByActivity);
    EXPECT_EQ(result[1], herdrOther);
    EXPECT_EQ(result[2], herdrElsewhere);
    EXPECT_EQ(result[3].fetchedAt, noon - 30min);
    EXPECT_EQ(result[4].fetchedAt, noon);
    EXPECT_TRUE(result[4].datedByActivity);
}

// A week that resets exactly at the given time has already lapsed. A reading that loses one window
// stays with the other and records the loss; one that loses both, like gone, disappears.
TEST(AccountUsageReaderAttribution, lapsedWindowsAreDroppedWhenATimeIsGiven) {
    UsageReading both = reading("/h/.claude", LimitsSource::herdr, five(10, t0 - 1h), week(5, t0 + 2h));
    both.accountHint = "acct";
    UsageReading gone = reading("/h/.claude", LimitsSource::herdr, five(10, t0 - 1h), week(5, t0));
    gone.accountHint = "acct";
    auto result = attribute({both, gone}, none, none, none, {}, none, t0);
    ASSERT_EQ(result["acct"].size(), 1u);
    EXPECT_FALSE(result["acct"][0].windows.fiveHour);
    EXPECT_TRUE(result["acct"][0].fiveHourLapsed);
    EXPECT_EQ(result["acct"][0].windows.sevenDay, week(5, t0 + 2h));

    UsageReading weekGone = reading("/h/.claude", LimitsSource::herdr, five(10, t0 + 1h), week(5, t0 - 1s));
    weekGone.accountHint = "acct";
    result = attribute({weekGone}, none, none, none, {}, none, t0);
    EXPECT_EQ(result["acct"][0].lapsedWeek, week(5, t0 - 1s));

    // Without a time nothing lapses; readings without windows are in no family.
    EXPECT_EQ(attribute({gone}, none, none, none, {}, none, std::nullopt).at("acct").size(), 1u);
    UsageReading empty = reading("/h/.claude", LimitsSource::herdr, std::nullopt, std::nullopt);
    EXPECT_TRUE(attribute({empty}, none, none, none, {}, none, std::nullopt).empty());
}

// Resets 20 s after and 10 s before a minute round to the same minute, so the Claude readings form
// one family. Flooring moves the second into the minute before, so the Codex readings form two.
TEST(AccountUsageReaderAttribution, weeklyFamiliesGoByResetMinuteRoundedForClaudeAndFlooredForCodex) {
    const TimePoint ten = t0 + 10h;   // a whole minute
    UsageReading a = session(reading("/h/.claude", LimitsSource::skerrowBridge, std::nullopt, week(5, ten + 20s)), "sa");
    UsageReading b = session(reading("/h/.claude-b", LimitsSource::skerrowBridge, std::nullopt, week(6, ten - 10s)), "sb");
    // One voter decides the whole family, so both folders' readings land on its account.
    auto result = attribute({a, b}, {{"/h/.claude", "/h/.claude"}, {"/h/.claude-b", "/h/.claude-b"}}, {{"sa", "acct-1"}}, none, {},
                            none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{
                                     {"acct-1", {"/h/.claude#sa", "/h/.claude-b#sb"}}}));

    UsageReading c = session(reading("/h/.codex", LimitsSource::codexRollout, std::nullopt, week(5, ten + 20s)), "sc",
                             "codex-account:a");
    UsageReading d = session(reading("/h/.codex", LimitsSource::codexRollout, std::nullopt, week(6, ten - 10s)), "sd",
                             "codex-account:b");
    // Just sc has a vote. In a shared family that vote would take sd along; apart, sd follows its
    // hint to account b.
    result = attribute({c, d}, none, {{"sc", "codex-account:a"}}, none, {}, none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{
                                     {"codex-account:a", {"/h/.codex#sc"}}, {"codex-account:b", {"/h/.codex#sd"}}}));
}

// A session whose latest account differs from its first does not settle its family in the first
// round. The latest account then takes the family, unless it already holds another week, in which
// case the first one does.
TEST(AccountUsageReaderAttribution, aSwitchedSessionIsDeferredToTheSecondVote) {
    const TimePoint reset = t0 + 48h;
    const UsageReading r = session(reading("/h/.claude", LimitsSource::skerrowBridge, five(3, t0 + 1h), week(9, reset)), "s");
    // The family's only voter switched: the latest account takes it.
    auto result = attribute({r}, none, {{"s", "first"}}, {{"s", "latest"}}, {}, none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{{"latest", {"/h/.claude#s"}}}));

    // The latest account already has a week of its own: the family goes back to the first.
    UsageReading other = session(reading("/h/.claude-b", LimitsSource::skerrowBridge, five(3, t0 + 1h), week(9, reset + 1h)), "o");
    result = attribute({r, other}, none, {{"s", "first"}, {"o", "latest"}}, {{"s", "latest"}}, {}, none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{{"first", {"/h/.claude#s"}},
                                                                                   {"latest", {"/h/.claude-b#o"}}}));
    // An equal latest account still votes for the first in the first round.
    result = attribute({r}, none, {{"s", "first"}}, {{"s", "first"}}, {}, none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{{"first", {"/h/.claude#s"}}}));
}

// The votes tie at two each, so the readings' folders decide: the herdr reading gives /h/b three
// against two for /h/a, and acct-b wins. Without it that count ties as well, and the smaller key,
// acct-a, wins.
TEST(AccountUsageReaderAttribution, aTiedTallyGoesToTheAccountMoreReadingsNameThenTheSmallerKey) {
    const RateWindow w = week(9, t0 + 48h);
    std::vector<UsageReading> family{
        session(reading("/h/a", LimitsSource::skerrowBridge, std::nullopt, w), "s1"),
        session(reading("/h/a", LimitsSource::skerrowBridge, std::nullopt, w), "s2"),
        session(reading("/h/b", LimitsSource::skerrowBridge, std::nullopt, w), "s3"),
        session(reading("/h/b", LimitsSource::skerrowBridge, std::nullopt, w), "s4"),
        // Not a repeat of the bridge's value (that would be dropped), but of the same week.
        reading("/h/b", LimitsSource::herdr, std::nullopt, week(8, t0 + 48h)),
    };
    const std::map<std::string, std::string> votes{{"s1", "acct-a"}, {"s2", "acct-a"}, {"s3", "acct-b"}, {"s4", "acct-b"}};
    const std::map<std::string, std::string> stores{{"/h/a", "acct-a"}, {"/h/b", "acct-b"}};
    EXPECT_EQ(attribute(family, stores, votes, none, {}, none, std::nullopt).begin()->first, "acct-b");
    family.pop_back();
    EXPECT_EQ(attribute(family, stores, votes, none, {}, none, std::nullopt).begin()->first, "acct-a");
}

// A held reading's own hint outranks both its session's vote and its folder's account.
TEST(AccountUsageReaderAttribution, heldReadingsVoteForTheirOwnAccount) {
    UsageReading held = session(reading("/h/.claude", LimitsSource::skerrowBridge, five(3, t0 + 1h), std::nullopt), "s", "kept");
    held.accountHeld = true;
    const auto result = attribute({held}, {{"/h/.claude", "folder-account"}}, {{"s", "other"}}, none, {}, none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{{"kept", {"/h/.claude#s"}}}));
}

// These readings have no votes and their hints are home paths, so the homes map names the account.
// They share one reset and move as one family.
TEST(AccountUsageReaderAttribution, unvotedCodexWeeksGoToTheHomesAccountUnlessRolloutsSpeakForIt) {
    const RateWindow w = week(9, t0 + 48h);
    const UsageReading homeReading = session(reading("/h/.codex", LimitsSource::codexAppServer, std::nullopt, w), "x", "/h/.codex");
    const UsageReading otherHome = session(reading("/h/.codex2", LimitsSource::codexAppServer, std::nullopt, w), "y", "/h/.codex2");
    const std::map<std::string, std::string> homes{{"/h/.codex", "codex-account:a"}, {"/h/.codex2", "codex-account:a"}};
    auto result = attribute({homeReading, otherHome}, none, none, none, {}, homes, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{
                                     {"codex-account:a", {"/h/.codex#x", "/h/.codex2#y"}}}));

    // A rollout of that account in another week is evidence against it: the ".codex" home's key.
    const UsageReading rollout =
        session(reading("/h/.codex3", LimitsSource::codexRollout, std::nullopt, week(1, t0 + 200h)), "r", "codex-account:a");
    // The family moves as a whole to the key /h/.codex, including the reading from /h/.codex2,
    // while the rollout stays with its own account.
    result = attribute({homeReading, otherHome, rollout}, none, none, none, {}, homes, std::nullopt);
    EXPECT_EQ(result.at("/h/.codex").size(), 2u);
    EXPECT_EQ(result.at("codex-account:a").size(), 1u);
}

// The vote fixes acct's week at t0 + 48h. The stray hints at the same account but resets at t0 +
// 100h, so it is left out rather than placed elsewhere.
TEST(AccountUsageReaderAttribution, aReadingOfAnotherWeekThanItsAccountsIsLeftOut) {
    UsageReading voted = session(reading("/h/.claude", LimitsSource::skerrowBridge, five(1, t0 + 1h), week(9, t0 + 48h)), "s");
    UsageReading stray = reading("/h/.claude-b", LimitsSource::herdr, std::nullopt, week(9, t0 + 100h));
    stray.accountHint = "acct";
    const auto result = attribute({voted, stray}, none, {{"s", "acct"}}, none, {}, none, std::nullopt);
    EXPECT_EQ(placement(result), (std::map<std::string, std::vector<std::string>>{{"acct", {"/h/.claude#s"}}}));
}

// Claude's cache, fetched at t0, settles which week its account was in by then. A reading of
// another week fetched an hour earlier is dropped, while one fetched an hour later can belong to a
// newer week and stays.
TEST(AccountUsageReaderAttribution, anOlderFolderReadingOfAnotherWeekThanClaudesCacheIsLeftOut) {
    UsageReading cache = reading("/h/.claude", LimitsSource::claudeUsageCache, std::nullopt, week(9, t0 + 48h), t0);
    cache.accountHint = "u-2";
    // Not voted on, the cache's week unknown to the account's placed readings at step 8 (none placed).
    const UsageReading older = reading("/h/.claude", LimitsSource::herdr, std::nullopt, week(40, t0 + 10h), t0 - 1h);
    const UsageReading newer = reading("/h/.claude", LimitsSource::herdr, std::nullopt, week(41, t0 + 20h), t0 + 1h);
    const auto result = attribute({cache, older, newer}, {{"/h/.claude", "u-2"}}, none, none, {}, none, std::nullopt);
    // The three fetch times differ, so a set of them tells which readings were kept.
    std::set<TimePoint> placed;
    for (const UsageReading& r : result.at("u-2")) placed.insert(r.fetchedAt);
    EXPECT_EQ(placed, (std::set<TimePoint>{t0, t0 + 1h}));
}
