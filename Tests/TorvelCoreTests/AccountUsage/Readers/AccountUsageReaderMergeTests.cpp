/*
 * Checks how the readings of one account are merged into one value, how cached bridge readings are
 * laid over folder signals, and how meters are ranked and cut down for the panel. merge takes
 * readings and a time, and returns the windows with the source, fetch time and plan that go with
 * them. The helpers can leave out either window, which lets a test set one rule against another.
 * apply fills in the signals of folders, while pressure, tighter, capped and withReadings work on
 * finished meters.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace torvel;
using namespace torvel::AccountUsageReader;
using namespace std::chrono_literals;

namespace {

const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'003'200));

RateWindow five(int used, TimePoint resets) { return RateWindow{used, resets, 300}; }
RateWindow week(int used, TimePoint resets) { return RateWindow{used, resets, 10080}; }

UsageReading reading(LimitsSource source, std::optional<RateWindow> fiveHour, std::optional<RateWindow> sevenDay,
                     TimePoint fetched, std::string dir = "/h/.claude") {
    UsageReading r;
    r.dir = std::move(dir);
    r.windows = RateWindows{fiveHour, sevenDay};
    r.fetchedAt = fetched;
    r.source = source;
    return r;
}

// With neither window given, windows itself stays empty instead of holding two empty entries.
AccountMeter meter(std::string key, std::optional<RateWindow> fiveHour, std::optional<RateWindow> sevenDay) {
    AccountMeter m;
    m.accountKey = std::move(key);
    if (fiveHour || sevenDay) m.windows = RateWindows{fiveHour, sevenDay};
    return m;
}

} // namespace

TEST(AccountUsageReaderMerge, nothingToMergeGivesNothing) {
    EXPECT_EQ(merge({}, t0), std::nullopt);
    EXPECT_EQ(merge({}, std::nullopt), std::nullopt);
}

TEST(AccountUsageReaderMerge, aWeekOnlyMergeIsIdleUnlessEveryFiveHourReaderIsALiveCodexOne) {
    const TimePoint reset = t0 + 48h;
    std::optional<MergedValue> merged = merge({reading(LimitsSource::skerrowBridge, std::nullopt, week(30, reset), t0)}, t0);
    ASSERT_TRUE(merged);
    EXPECT_FALSE(merged->windows.fiveHour);
    EXPECT_EQ(merged->windows.sevenDay, week(30, reset));
    EXPECT_TRUE(merged->fiveHourIdle);
    // A missing five-hour window means idle for the bridge but not for a Codex rollout, unless the
    // rollout says that its window has lapsed.
    EXPECT_FALSE(merge({reading(LimitsSource::codexRollout, std::nullopt, week(30, reset), t0)}, t0)->fiveHourIdle);
    UsageReading lapsed = reading(LimitsSource::codexRollout, std::nullopt, week(30, reset), t0);
    lapsed.fiveHourLapsed = true;
    EXPECT_TRUE(merge({lapsed}, t0)->fiveHourIdle);
}

TEST(AccountUsageReaderMerge, valuesOfOneWindowAreResetsLessThanAMinuteApart) {
    const TimePoint reset = t0 + 48h;
    const UsageReading later = reading(LimitsSource::skerrowBridge, std::nullopt, week(10, reset), t0);
    // Resets 59 s apart count as one window, where the higher 50 wins although it was fetched a
    // second earlier. At 60 s they are two windows, and the one that resets later keeps its 10.
    const UsageReading earlier59 = reading(LimitsSource::skerrowBridge, std::nullopt, week(50, reset - 59s), t0 - 1s);
    const UsageReading earlier60 = reading(LimitsSource::skerrowBridge, std::nullopt, week(50, reset - 60s), t0 - 1s);
    EXPECT_EQ(merge({later, earlier59}, t0)->windows.sevenDay->usedPercentage, 50);
    EXPECT_EQ(merge({later, earlier60}, t0)->windows.sevenDay->usedPercentage, 10);
}

TEST(AccountUsageReaderMerge, equalPercentagesGoToTheLaterFetchThenTheFirst) {
    const RateWindow w = five(20, t0 + 2h);
    // The plan text serves as a mark that shows which of the equal readings won.
    UsageReading first = reading(LimitsSource::skerrowBridge, w, std::nullopt, t0);
    first.planRaw = "first";
    UsageReading second = reading(LimitsSource::skerrowBridge, w, std::nullopt, t0);
    second.planRaw = "second";
    UsageReading later = reading(LimitsSource::skerrowBridge, w, std::nullopt, t0 + 1s);
    later.planRaw = "later";
    EXPECT_EQ(merge({first, second}, t0)->planRaw, "first");
    const std::optional<MergedValue> merged = merge({first, later}, t0 + 1s);
    EXPECT_EQ(merged->planRaw, "later");
    EXPECT_EQ(merged->fetchedAt, t0 + 1s);
    // Only the recent ones compete: a higher value fetched 601 s before the newest is out.
    UsageReading stale = reading(LimitsSource::skerrowBridge, five(90, t0 + 2h), std::nullopt, t0 - 601s);
    EXPECT_EQ(merge({stale, first}, t0)->windows.fiveHour->usedPercentage, 20);
    // 600 s is still recent, and among recent readings the higher percentage beats the newer one.
    stale.fetchedAt = t0 - 600s;
    EXPECT_EQ(merge({stale, first}, t0)->windows.fiveHour->usedPercentage, 90);
}

TEST(AccountUsageReaderMerge, herdrGivesWayToARunningBridgeReading) {
    // herdr is both newer and higher here, so the bridge's 10 wins because its window still runs
    // until t0 + 1h.
    const UsageReading bridge = reading(LimitsSource::skerrowBridge, five(10, t0 + 1h), std::nullopt, t0 - 5min);
    const UsageReading herdr = reading(LimitsSource::herdr, five(30, t0 + 1h), std::nullopt, t0);
    std::optional<MergedValue> merged = merge({bridge, herdr}, t0);
    EXPECT_EQ(merged->windows.fiveHour->usedPercentage, 10);
    EXPECT_EQ(merged->source, LimitsSource::skerrowBridge);
    // Once the bridge's window has reset and it was not dated by activity, herdr counts again.
    merged = merge({bridge, herdr}, t0 + 2h);
    EXPECT_EQ(merged->windows.fiveHour->usedPercentage, 30);
}

TEST(AccountUsageReaderMerge, aHigherCacheValueFromTheRunningWindowOutranksALowerLiveOne) {
    const TimePoint reset = t0 + 3h;   // the window started at t0 - 2h
    UsageReading cache = reading(LimitsSource::claudeUsageCache, five(55, reset), std::nullopt, t0);
    cache.accountHint = "u";
    // The live reading is 20 minutes newer than the cache, past the 600 s limit of the test on
    // equal percentages. The cache still wins, by a rule of its own: it was taken inside the same
    // window and shows more use.
    const UsageReading live = reading(LimitsSource::skerrowBridge, five(40, reset), std::nullopt, t0 + 20min);
    const std::optional<MergedValue> merged = merge({live, cache}, t0 + 21min);
    EXPECT_EQ(merged->windows.fiveHour->usedPercentage, 55);
    EXPECT_EQ(merged->fetchedAt, t0);
    EXPECT_EQ(merged->source, LimitsSource::claudeUsageCache);
    // A cache taken before the live reading's window began says nothing about it.
    cache.fetchedAt = t0 - 3h;
    cache.windows.fiveHour = five(55, reset);
    EXPECT_EQ(merge({live, cache}, t0 + 21min)->windows.fiveHour->usedPercentage, 40);
}

TEST(AccountUsageReaderMerge, aReadingOfAnOlderWeekDoesNotSpeakForTheFiveHours) {
    const UsageReading current = reading(LimitsSource::skerrowBridge, five(5, t0 + 1h), week(20, t0 + 100h), t0);
    // Both five-hour windows reset at the same time, so 80 would beat 5 by percentage. The week
    // resetting at t0 + 10h, not t0 + 100h, marks the reading as older and keeps it out.
    const UsageReading old = reading(LimitsSource::skerrowBridge, five(80, t0 + 1h), week(90, t0 + 10h), t0);
    const std::optional<MergedValue> merged = merge({current, old}, t0);
    EXPECT_EQ(merged->windows.fiveHour->usedPercentage, 5);
    EXPECT_EQ(merged->windows.sevenDay->usedPercentage, 20);
}

TEST(AccountUsageReaderMerge, aLapsedWeekStandsInWhenNoLiveWeekRemains) {
    UsageReading r = reading(LimitsSource::skerrowBridge, five(5, t0 + 1h), std::nullopt, t0);
    r.lapsedWeek = week(70, t0 - 1h);
    EXPECT_EQ(merge({r}, t0)->windows.sevenDay, week(70, t0 - 1h));
}

TEST(AccountUsageReaderMerge, orphanCachesLayOverTheFoldersTheyName) {
    UsageBridgeCache::Reading cache;
    cache.dir = "/h/.claude";
    cache.windows = RateWindows{five(40, t0 + 2h), std::nullopt};
    cache.fetchedAt = t0;
    cache.accountUuid = "other";
    cache.sessions = {{"s1", RateWindows{five(41, t0 + 2h), std::nullopt}, t0, "other", "u-1"}};

    DirSignals signedIn;
    signedIn.dir = "/h/.claude";
    signedIn.identity = AccountIdentity{"a@x.io", "u-1", std::nullopt, std::nullopt};
    signedIn.identityState = ReadState::present;
    // Another account's cache adds only its session readings.
    std::vector<DirSignals> result = apply({{"/h/.claude", cache}}, {signedIn});
    EXPECT_FALSE(result[0].windows);
    ASSERT_EQ(result[0].readings.size(), 1u);
    EXPECT_EQ(result[0].readings[0].sessionId, "s1");
    EXPECT_TRUE(result[0].readings[0].accountHeld);

    // The folder's own account, older than the folder's value: the value stays, the readings come.
    cache.accountUuid = "u-1";
    cache.sessions.clear();
    // The folder's value came from herdr and had no reading yet; apply files it as the first
    // reading, so that it stands beside the cache's.
    DirSignals newer = signedIn;
    newer.windows = RateWindows{five(10, t0 + 2h), std::nullopt};
    newer.fetchedAt = t0 + 1min;
    newer.limitsSource = LimitsSource::herdr;
    result = apply({{"/h/.claude", cache}}, {newer});
    EXPECT_EQ(result[0].fetchedAt, t0 + 1min);
    ASSERT_EQ(result[0].readings.size(), 2u);
    EXPECT_EQ(result[0].readings[0].source, LimitsSource::herdr);
    EXPECT_EQ(result[0].readings[1].source, LimitsSource::skerrowBridge);
    EXPECT_EQ(result[0].readings[1].accountHint, "u-1");

    // Newer than the folder's value: it becomes the value.
    cache.fetchedAt = t0 + 2min;
    result = apply({{"/h/.claude", cache}}, {newer});
    EXPECT_EQ(result[0].fetchedAt, t0 + 2min);
    EXPECT_EQ(result[0].limitsSource, LimitsSource::skerrowBridge);
    EXPECT_EQ(result[0].cacheState, ReadState::present);

    // A folder that already holds a bridge reading, or is signed out, takes no readings.
    DirSignals bridged = newer;
    bridged.readings = {reading(LimitsSource::skerrowBridge, five(1, t0 + 2h), std::nullopt, t0)};
    EXPECT_EQ(apply({{"/h/.claude", cache}}, {bridged})[0].readings.size(), 1u);
    DirSignals signedOut;
    signedOut.dir = "/h/.claude";
    signedOut.identityState = ReadState::loggedOut;
    // Comparing with the input checks that the folder's value and cache state are left alone too.
    EXPECT_EQ(apply({{"/h/.claude", cache}}, {signedOut})[0], signedOut);
}

TEST(AccountUsageReaderMerge, pressureTighterAndCapped) {
    // A window whose reset is exactly at t0 counts as reset, so the 80 adds nothing and the
    // pressure is 0. Otherwise the larger share of the two windows counts, held to 1: 130 gives 1,
    // and 10 with 50 gives 0.5.
    const AccountMeter reset = meter("a", five(90, t0 - 1s), week(80, t0));
    const AccountMeter over = meter("b", five(130, t0 + 1h), std::nullopt);
    const AccountMeter half = meter("c", five(10, t0 + 1h), week(50, t0 + 1h));
    const AccountMeter halfToo = meter("d", five(50, t0 + 1h), std::nullopt);
    const AccountMeter empty = meter("e", std::nullopt, std::nullopt);
    EXPECT_EQ(pressure(reset, t0), 0);
    EXPECT_EQ(pressure(over, t0), 1);
    EXPECT_EQ(pressure(half, t0), 0.5);
    EXPECT_EQ(pressure(empty, t0), 0);
    // c and d are equally pressed at 0.5, so a tie rule puts c first. A meter is not tighter than
    // itself, as a sort's comparison requires.
    EXPECT_TRUE(tighter(half, halfToo, t0));
    EXPECT_FALSE(tighter(halfToo, half, t0));
    EXPECT_FALSE(tighter(half, half, t0));

    const std::vector<AccountMeter> all{empty, halfToo, reset, over, half};
    EXPECT_EQ(capped(all, 5, t0), all);
    std::vector<std::string> keys;
    // The two tightest stay: b at 1, and c, which wins the tie with d.
    for (const AccountMeter& m : capped(all, 2, t0)) keys.push_back(m.accountKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "c"}));
    keys.clear();
    // maxPanelRows drops e and leaves four. The rest keep their input order, not the order of
    // pressure: d at 0.5 still comes before b at 1.
    for (const AccountMeter& m : capped(all, maxPanelRows, t0)) keys.push_back(m.accountKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"d", "a", "b", "c"}));

    AccountMeter read = empty;
    // The fetch time is what counts as a reading: read has no windows yet stays, while half has
    // windows but no fetch time and goes.
    read.fetchedAt = t0;
    EXPECT_EQ(withReadings({empty, read, half}), std::vector<AccountMeter>{read});
}
