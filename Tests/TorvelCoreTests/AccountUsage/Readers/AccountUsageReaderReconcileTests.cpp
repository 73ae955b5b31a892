/*
 * Checks how reconcile merges a folder's fresh DirSignals with those of the refresh before. Both
 * sides are built by hand from the helpers below, so no files are involved, and the current time
 * is passed in as well. Entries are matched by their dir, and for that reason the helpers all use
 * the same one. The tests pin down when identity, traffic verdict, limits and readings of the past
 * survive, each under a condition of its own.
 */
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace torvel;
using namespace torvel::AccountUsageReader;
using namespace std::chrono_literals;

namespace {

const TimePoint t0 = TimePoint(std::chrono::seconds(1'750'000'000));
const std::string dir = "/home/u/.claude";

// The reset time hangs on t0 and not on the fetch time, so two calls with the same percentage give
// equal windows. The check for repeated windows in the last test depends on that.
RateWindows windows(int used, TimePoint resets = t0 + 3h) { return RateWindows{RateWindow{used, resets, 300}, std::nullopt}; }

UsageReading reading(LimitsSource source, int used, TimePoint at, std::optional<std::string> hint = std::nullopt) {
    UsageReading r;
    r.dir = dir;
    r.windows = windows(used);
    r.fetchedAt = at;
    r.source = source;
    r.accountHint = std::move(hint);
    return r;
}

// Fills in an identity only for the present state, the same pairing that readDir gives.
DirSignals signals(ReadState identityState, ReadState cacheState) {
    DirSignals s;
    s.dir = dir;
    s.identityState = identityState;
    s.cacheState = cacheState;
    if (identityState == ReadState::present) s.identity = AccountIdentity{"a@x.io", "u-1", std::nullopt, std::nullopt};
    return s;
}

// Works on its own copy and overwrites the cacheState given to signals() with present. It also
// adds a matching reading, because folder limits and readings are merged by separate rules.
DirSignals withLimits(DirSignals s, int used, TimePoint at, LimitsSource source = LimitsSource::herdr) {
    s.windows = windows(used);
    s.fetchedAt = at;
    s.limitsSource = source;
    s.cacheState = ReadState::present;
    s.readings.push_back(reading(source, used, at));
    return s;
}

// Merges a single pair at t0 unless told otherwise. A test that moves the fresh time far ahead has
// to pass a later now, or the fresh values would lie in the future.
DirSignals one(const DirSignals& fresh, const DirSignals& previous, std::optional<TimePoint> now = t0) {
    const std::vector<DirSignals> result = reconcile({fresh}, {previous}, now);
    EXPECT_EQ(result.size(), 1u);
    return result.front();
}

} // namespace

TEST(AccountUsageReaderReconcile, freshValuesPassWithoutAPastAndSignedOutFoldersTakeNothing) {
    const DirSignals fresh = withLimits(signals(ReadState::present, ReadState::absent), 10, t0);
    EXPECT_EQ(reconcile({fresh}, {}, t0), std::vector<DirSignals>{fresh});
    const DirSignals signedOut = signals(ReadState::loggedOut, ReadState::absent);
    // The past holds an identity and limits, yet the result equals the fresh value: a sign-out
    // that was read properly ends everything carried over.
    EXPECT_EQ(one(signedOut, withLimits(signals(ReadState::present, ReadState::absent), 10, t0)), signedOut);
    // A folder gone from the fresh list is dropped; the later of two previous entries is merged.
    DirSignals other = fresh;
    other.dir = "/home/u/.claude-b";
    const DirSignals torn = signals(ReadState::unreadable, ReadState::absent);
    DirSignals firstPrevious = signals(ReadState::present, ReadState::absent);
    // Marks the earlier of the two entries for this folder. The merged uuid must be u-1, which
    // only the later entry has.
    firstPrevious.identity->accountUuid = "first";
    const DirSignals secondPrevious = signals(ReadState::present, ReadState::absent);
    const std::vector<DirSignals> merged = reconcile({torn}, {firstPrevious, other, secondPrevious}, t0);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].identity->accountUuid, "u-1");
}

TEST(AccountUsageReaderReconcile, tornAccountFileKeepsTheLastIdentityOrTheSignOut) {
    DirSignals result = one(signals(ReadState::unreadable, ReadState::absent), signals(ReadState::present, ReadState::absent));
    // The state stays unreadable although the identity is filled in, so a carried identity can be
    // told from one just read.
    EXPECT_EQ(result.identityState, ReadState::unreadable);
    ASSERT_TRUE(result.identity);
    EXPECT_EQ(result.identity->accountUuid, "u-1");

    result = one(signals(ReadState::unreadable, ReadState::absent), signals(ReadState::loggedOut, ReadState::absent));
    // After a sign-out there is no identity to carry, so the earlier loggedOut state itself
    // replaces unreadable.
    EXPECT_EQ(result.identityState, ReadState::loggedOut);
    EXPECT_FALSE(result.identity);
}

TEST(AccountUsageReaderReconcile, anUnsettledVerdictKeepsThePreviousFlags) {
    DirSignals previous = signals(ReadState::present, ReadState::absent);
    previous.usageChecksOff = true;
    DirSignals fresh = signals(ReadState::present, ReadState::absent);
    // The fresh off flag is left false, so a true in the result can only come from the previous
    // entry.
    fresh.usageChecksSettled = false;
    DirSignals result = one(fresh, previous);
    EXPECT_TRUE(result.usageChecksOff);
    EXPECT_TRUE(result.usageChecksSettled);
    // A run of unsettled verdicts carries the last settled one on.
    result = one(fresh, result);
    EXPECT_TRUE(result.usageChecksOff);
    // A settled fresh verdict stands as read.
    EXPECT_FALSE(one(signals(ReadState::present, ReadState::absent), previous).usageChecksOff);
    // Unsettled at the first refresh: as read.
    EXPECT_FALSE(reconcile({fresh}, {}, t0)[0].usageChecksSettled);
}

TEST(AccountUsageReaderReconcile, tornHerdrFileKeepsThePreviousLimits) {
    const DirSignals previous = withLimits(signals(ReadState::present, ReadState::absent), 10, t0 - 30s);
    // The fresh side has no limits and says why: unreadable, not absent. Only the unreadable state
    // brings back the previous limits and readings.
    const DirSignals result = one(signals(ReadState::present, ReadState::unreadable), previous);
    EXPECT_EQ(result.windows, previous.windows);
    EXPECT_EQ(result.fetchedAt, previous.fetchedAt);
    EXPECT_EQ(result.limitsSource, previous.limitsSource);
    EXPECT_EQ(result.readings, previous.readings);
    EXPECT_EQ(result.cacheState, ReadState::unreadable);
    // Not from a signed-out past.
    DirSignals signedOutPast = previous;
    // Only the state changes and the limits stay in place, so it is the sign-out that blocks them.
    signedOutPast.identityState = ReadState::loggedOut;
    EXPECT_FALSE(one(signals(ReadState::present, ReadState::unreadable), signedOutPast).windows);
}

// The newer limits win, so usage does not jump back to an older value. The exception is a previous
// time more than 120 s ahead of now, which would otherwise block every fresh value until the clock
// caught up.
TEST(AccountUsageReaderReconcile, limitsNeverGoBackUnlessThePastLiesBeyondTheSkew) {
    struct Case {
        const char* name;
        TimePoint previousAt;
        TimePoint freshAt;
        TimePoint now;
        bool previousWins;
    };
    // At 120 s ahead the previous value still wins over a fresh one at 60 s. At 121 s it is ruled
    // out, and the fresh value wins although it is 61 s older.
    const Case cases[] = {
        {"fresh a second older", t0, t0 - 1s, t0, true},
        {"fresh newer", t0, t0 + 1s, t0 + 1s, false},
        {"previous 120 s ahead of now", t0 + 120s, t0 + 60s, t0, true},
        {"previous 121 s ahead of now", t0 + 121s, t0 + 60s, t0, false},
    };
    for (const Case& c : cases) {
        const DirSignals previous = withLimits(signals(ReadState::present, ReadState::absent), 50, c.previousAt);
        const DirSignals fresh = withLimits(signals(ReadState::present, ReadState::absent), 10, c.freshAt);
        const DirSignals result = one(fresh, previous, c.now);
        EXPECT_EQ(result.fetchedAt, c.previousWins ? c.previousAt : c.freshAt) << c.name;
        EXPECT_EQ(result.windows->fiveHour->usedPercentage, c.previousWins ? 50 : 10) << c.name;
        EXPECT_EQ(result.cacheState, ReadState::present) << c.name;
    }
    // Without a time nothing counts as skewed; simply absent fresh limits keep none.
    const DirSignals previous = withLimits(signals(ReadState::present, ReadState::absent), 50, t0 + 1h);
    EXPECT_EQ(one(withLimits(signals(ReadState::present, ReadState::absent), 10, t0), previous, std::nullopt).fetchedAt,
              t0 + 1h);
    EXPECT_FALSE(one(signals(ReadState::present, ReadState::absent), previous).windows);
}

TEST(AccountUsageReaderReconcile, claudeCacheReadingIsCarriedOnlyThroughATornAccountFile) {
    DirSignals previous = signals(ReadState::present, ReadState::absent);
    previous.readings.push_back(reading(LimitsSource::claudeUsageCache, 40, t0 - 60s, "u-1"));
    DirSignals fresh = signals(ReadState::present, ReadState::absent);
    fresh.readings.push_back(reading(LimitsSource::skerrowBridge, 20, t0));
    // The account file was read and held no cached utilisation, so the old cache reading is
    // dropped rather than kept alive.
    EXPECT_EQ(one(fresh, previous).readings, fresh.readings);

    DirSignals torn = fresh;
    torn.identityState = ReadState::unreadable;
    // An unreadable account file gives no identity, so it is removed along with the state.
    torn.identity.reset();
    const DirSignals result = one(torn, previous);
    ASSERT_EQ(result.readings.size(), 2u);
    EXPECT_EQ(result.readings[0], previous.readings[0]);

    // A fresh cache reading goes to the front, once.
    DirSignals withCache = fresh;
    // Both are added behind the bridge reading. The first of them moves to the front and the
    // second is dropped, so three readings become two and 45 is the one kept.
    withCache.readings.push_back(reading(LimitsSource::claudeUsageCache, 45, t0, "u-1"));
    withCache.readings.push_back(reading(LimitsSource::claudeUsageCache, 46, t0, "u-1"));
    const DirSignals front = one(withCache, previous);
    ASSERT_EQ(front.readings.size(), 2u);
    EXPECT_EQ(front.readings[0].windows.fiveHour->usedPercentage, 45);
}

TEST(AccountUsageReaderReconcile, herdrReadingOfAnotherAccountStaysForTenMinutes) {
    // The herdr file switched from account A's limits to B's: A's reading stays while the folder's
    // newest reading is at most 600 s newer.
    const DirSignals a = withLimits(signals(ReadState::present, ReadState::absent), 70, t0);
    const DirSignals b600 = withLimits(signals(ReadState::present, ReadState::absent), 5, t0 + 600s);
    // The current time moves along with the fresh fetch. A's reading is exactly 600 s older and is
    // still kept, placed behind the fresh one, while the folder's own limits are B's.
    DirSignals result = one(b600, a, t0 + 600s);
    ASSERT_EQ(result.readings.size(), 2u);
    EXPECT_EQ(result.readings[1], a.readings[0]);
    EXPECT_EQ(result.windows->fiveHour->usedPercentage, 5);

    // Carried on at the next refresh, and never twice.
    result = one(b600, result, t0 + 600s);
    EXPECT_EQ(result.readings.size(), 2u);

    const DirSignals b601 = withLimits(signals(ReadState::present, ReadState::absent), 5, t0 + 601s);
    EXPECT_EQ(one(b601, a, t0 + 601s).readings.size(), 1u);

    // The same windows as one already present are not added again.
    DirSignals same = withLimits(signals(ReadState::present, ReadState::absent), 70, t0 + 10s);
    EXPECT_EQ(one(same, a, t0 + 10s).readings.size(), 1u);
}
