/*
 * Checks how fold turns the signals of account folders, with their limit readings and transcript
 * token counts, into account meters. The helpers build one folder, reading or token snapshot each,
 * and run hands them to fold with t0 as the current time unless a test passes another. The tests
 * look at which meters come out, under which key and in which order, and at what fold reports
 * beside them: the former accounts that expired and the week of a session.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace torvel;
using namespace torvel::AccountUsageReader;
using namespace std::chrono_literals;

namespace {

const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'003'200));

// Both windows get the same percentage, and without a week reset the seven-day window stays empty.
// Lengths are in minutes: 300 is five hours and 10080 is 7 × 24 × 60.
RateWindows windows(int used, TimePoint fiveResets, std::optional<TimePoint> weekResets = std::nullopt) {
    RateWindows w{RateWindow{used, fiveResets, 300}, std::nullopt};
    if (weekResets) w.sevenDay = RateWindow{used, *weekResets, 10080};
    return w;
}

UsageReading reading(std::string dir, LimitsSource source, RateWindows w, TimePoint at, std::optional<std::string> hint = {}) {
    UsageReading r;
    r.dir = std::move(dir);
    r.windows = w;
    r.fetchedAt = at;
    r.source = source;
    r.accountHint = std::move(hint);
    return r;
}

DirSignals folder(std::string dir, std::optional<std::string> uuid, ReadState state = ReadState::present) {
    DirSignals s;
    s.dir = std::move(dir);
    s.identityState = state;
    if (uuid) s.identity = AccountIdentity{*uuid + "@x.io", *uuid, std::nullopt, std::nullopt};
    return s;
}

ClaudeUsageScanner::Snapshot tokensOf(std::int64_t messages, std::size_t hours = 12) {
    ClaudeUsageScanner::Snapshot s;
    s.last5h = ClaudeUsageTotals{10, 20, 0, 0, messages};
    s.today = s.last5h;
    s.hourlyOutputTokens.assign(hours, 1);
    return s;
}

Fold run(const std::vector<DirSignals>& signals, const std::map<std::string, ClaudeUsageScanner::Snapshot>& tokens = {},
         const std::map<std::string, std::string>& sessionAccounts = {},
         const std::map<std::string, std::string>& latest = {}, std::optional<TimePoint> now = t0) {
    return fold(signals, tokens, {}, sessionAccounts, latest, {}, {}, now);
}

// Keeps the order of the meters, so comparing with a list checks the order as well as the members.
std::vector<std::string> keys(const Fold& f) {
    std::vector<std::string> result;
    for (const AccountMeter& m : f.meters) result.push_back(m.accountKey);
    return result;
}

} // namespace

TEST(AccountUsageReaderFold, nothingFoldsIntoNothing) { EXPECT_EQ(run({}), Fold{}); }

TEST(AccountUsageReaderFold, foldersOfOneAccountShareAMeterAndItsChecksOffNeedsThemAll) {
    DirSignals a = folder("/h/.claude", "u-1");
    a.readings = {reading("/h/.claude", LimitsSource::skerrowBridge, windows(30, t0 + 1h), t0 - 1min, "u-1")};
    a.usageChecksOff = true;
    DirSignals b = folder("/h/.claude-b", "u-1");
    // Messages add up to 1 + 2 = 3 and each sparkline slot to 1 + 1 = 2, which shows that both
    // folders were counted into the one meter.
    Fold result = run({a, b}, {{"/h/.claude", tokensOf(1, 24)}, {"/h/.claude-b", tokensOf(2)}});
    ASSERT_EQ(result.meters.size(), 1u);
    const AccountMeter& m = result.meters[0];
    EXPECT_EQ(m.sourceDirs, (std::vector<std::string>{"/h/.claude", "/h/.claude-b"}));
    EXPECT_EQ(m.environmentDirs, m.sourceDirs);
    // Folder b still has its checks on, so the flag that a carries does not reach the shared meter
    // until b sets it too.
    EXPECT_FALSE(m.usageChecksOff);
    EXPECT_EQ(m.fiveHourTokens.messageCount, 3);
    EXPECT_EQ(m.hourlySparkline, std::vector<std::int64_t>(12, 2));   // the 24-entry snapshot adds its first 12
    EXPECT_TRUE(m.tokensCounted);
    EXPECT_EQ(m.email, "u-1@x.io");
    EXPECT_EQ(m.windows->fiveHour->usedPercentage, 30);
    b.usageChecksOff = true;
    EXPECT_TRUE(run({a, b}).meters[0].usageChecksOff);
}

TEST(AccountUsageReaderFold, aSignedOutFolderShowsOnlyWhileItsTranscriptsCount) {
    DirSignals out = folder("/h/.claude-w", std::nullopt, ReadState::loggedOut);
    out.windows = windows(50, t0 + 1h);
    out.fetchedAt = t0;
    out.cacheState = ReadState::present;
    // The cached windows still run for an hour, yet without token counts they do not earn the
    // folder a meter.
    EXPECT_TRUE(run({out}).meters.empty());
    const Fold result = run({out}, {{"/h/.claude-w", tokensOf(4)}});
    ASSERT_EQ(result.meters.size(), 1u);
    EXPECT_EQ(result.meters[0].accountKey, "/h/.claude-w");
    EXPECT_TRUE(result.meters[0].isSignedOut);
    EXPECT_TRUE(result.meters[0].environmentDirs.empty());
    EXPECT_FALSE(result.meters[0].windows);   // a signed-out folder's limits are not its to show
}

TEST(AccountUsageReaderFold, formerAccountsAreNamedAfterTheirFolderForAWeek) {
    // A bridge reading of an account no folder is signed in to any more.
    DirSignals current = folder("/h/.claude", "u-now");
    // Copies current on each call, so readings do not pile up. The resets lie ahead of t0 even for
    // a reading ten weeks old, which leaves the fetch time as what makes it expire.
    auto withOld = [&](double age) {
        DirSignals signals = current;
        signals.readings = {reading("/h/.claude", LimitsSource::skerrowBridge, windows(10, t0 + 1h, t0 + 48h),
                                    addingSeconds(t0, -age), "u-gone")};
        return signals;
    };
    // The pointer leads into the meters of the Fold passed in, so it must be fetched again after
    // result is assigned. Null means the account has no meter, hence the ASSERT_TRUE before it is
    // followed.
    auto gone = [](const Fold& f) -> const AccountMeter* {
        for (const AccountMeter& m : f.meters) {
            if (m.accountKey == "u-gone") return &m;
        }
        return nullptr;
    };
    const EnglishPanelStrings english;
    // 604'800 seconds are 7 × 86'400, and an age of exactly a week still counts. "Previous
    // account" comes before "u-now" because a capital P sorts before a small u.
    Fold result = run({withOld(604'800)});
    // The signed-in account keeps its own meter, after the former one in label order.
    EXPECT_EQ(keys(result), (std::vector<std::string>{"u-gone", "u-now"}));
    ASSERT_TRUE(gone(result));
    EXPECT_TRUE(gone(result)->signedInNowhere);
    EXPECT_EQ(gone(result)->formerFolder, "/h/.claude");
    EXPECT_TRUE(gone(result)->formerFolderIsSole);
    EXPECT_EQ(gone(result)->formerRank, 1);
    EXPECT_EQ(label(*gone(result), english), "Previous account");
    EXPECT_TRUE(result.expiredFormer.empty());

    // One second past the week the meter goes, and its key is handed back in expiredFormer
    // instead.
    result = run({withOld(604'801)});
    EXPECT_EQ(keys(result), std::vector<std::string>{"u-now"});
    EXPECT_EQ(result.expiredFormer, std::set<std::string>{"u-gone"});

    // The latest account of a running session is never former, however old its reading.
    result = run({withOld(10 * 604'800)}, {}, {}, {{"s", "u-gone"}});
    ASSERT_TRUE(gone(result));
    EXPECT_FALSE(gone(result)->signedInNowhere);
    // Without a time nothing ages out.
    result = run({withOld(10 * 604'800)}, {}, {}, {}, std::nullopt);
    ASSERT_TRUE(gone(result));
    EXPECT_TRUE(gone(result)->signedInNowhere);
}

TEST(AccountUsageReaderFold, anAccountWhoseReadingsAllResetShowsItsNewest) {
    DirSignals signals = folder("/h/.claude", "u-1");
    // The windows reset two hours and one hour before t0. The reading fetched last wins with 60,
    // although 80 is higher, and the meter shows it rather than going blank.
    signals.readings = {reading("/h/.claude", LimitsSource::claudeUsageCache, windows(80, t0 - 2h), t0 - 3h, "u-1"),
                        reading("/h/.claude", LimitsSource::claudeUsageCache, windows(60, t0 - 1h), t0 - 2h, "u-1")};
    const Fold result = run({signals});
    ASSERT_EQ(result.meters.size(), 1u);
    EXPECT_EQ(result.meters[0].windows->fiveHour->usedPercentage, 60);
    EXPECT_EQ(result.meters[0].fetchedAt, t0 - 2h);
    EXPECT_FALSE(result.meters[0].fiveHourIdle);
}

TEST(AccountUsageReaderFold, aCodexHomeUnderItsPathJoinsTheAccountItsReadingsWentTo) {
    // No identity is set here: the key comes from the hint both readings carry, while the home's
    // path goes into environmentDirs.
    DirSignals home;
    home.dir = "/h/.codex";
    home.provider = MeterProvider::codex;
    home.cacheState = ReadState::present;
    home.readings = {reading("/h/.codex", LimitsSource::codexRollout, windows(20, t0 + 1h, t0 + 48h), t0, "codex-account:a"),
                     reading("/h/.codex", LimitsSource::codexRollout, windows(25, t0 + 1h, t0 + 48h), t0, "codex-account:a")};
    home.readings[0].planRaw = "pro";
    home.readings[1].planRaw = "pro";
    const Fold result = run({home});
    ASSERT_EQ(keys(result), std::vector<std::string>{"codex-account:a"});
    EXPECT_EQ(result.meters[0].provider, MeterProvider::codex);
    EXPECT_EQ(result.meters[0].environmentDirs, std::vector<std::string>{"/h/.codex"});
    EXPECT_EQ(result.meters[0].tierLabel, "Pro");

    // A home with nothing read still shows while it has seen rollouts.
    DirSignals quiet;
    quiet.dir = "/h/.codex2";
    quiet.provider = MeterProvider::codex;
    quiet.cacheState = ReadState::present;
    EXPECT_EQ(keys(run({quiet})), std::vector<std::string>{"/h/.codex2"});
    // quiet has neither readings nor tokens, so cacheState alone decides whether it shows.
    quiet.cacheState = ReadState::absent;
    EXPECT_TRUE(run({quiet}).meters.empty());
}

TEST(AccountUsageReaderFold, aSessionsWeekComesFromItsLaterReading) {
    DirSignals a = folder("/h/.claude", "u-1");
    UsageReading early = reading("/h/.claude", LimitsSource::skerrowBridge, windows(10, t0 + 1h, t0 + 48h), t0 - 2min, "u-1");
    early.sessionId = "s";
    // The session moves from u-1 to u-2 between the readings, one minute apart. Account and week
    // must come from the same reading; mixing them would pair u-2 with the reset at t0 + 48h.
    UsageReading late = reading("/h/.claude", LimitsSource::skerrowBridge, windows(10, t0 + 1h, t0 + 96h), t0 - 1min, "u-2");
    late.sessionId = "s";
    a.readings = {early, late};
    const Fold result = run({a, folder("/h/.claude-b", "u-2")});
    EXPECT_EQ(result.sessionWeeks.at("s"), (SessionWeek{"u-2", t0 + 96h}));
}

TEST(AccountUsageReaderFold, metersComeInEnglishLabelOrderCapitalsFirst) {
    // By character code Y (89) comes before a (97) and z (122), giving Yan, amy, zed. Ignoring
    // case would put amy first, and the order of input or of keys would put zed first.
    DirSignals a = folder("/h/a", "u-1");
    a.identity->email = "zed@x.io";
    DirSignals b = folder("/h/b", "u-2");
    b.identity->email = "Yan@x.io";
    DirSignals c = folder("/h/c", "u-3");
    c.identity->email = "amy@x.io";
    EXPECT_EQ(keys(run({a, b, c})), (std::vector<std::string>{"u-2", "u-3", "u-1"}));
}
