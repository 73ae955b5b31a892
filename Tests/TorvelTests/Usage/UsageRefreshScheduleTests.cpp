/*
 * Exercises the refresh schedule as bookkeeping over made-up times, with no real reading behind
 * it. A reading begins with startScan or startLimits and ends with landScan or landLimits, whose
 * Then tells the caller what to do next. Calling advanceGeneration in between marks that results
 * were folded, which makes a limits refresh started earlier stale. The owed flag is the caller's
 * and passes by reference, carrying an outstanding Codex re-read from one reading to the next.
 */
#include "Torvel/Usage/UsageRefreshSchedule.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using Then = UsageRefreshSchedule::Then;

const TimePoint t0 = timePointFromSecondsSince1970(1'800'000'000);

TimePoint at(double seconds) { return addingSeconds(t0, seconds); }

// A schedule whose first scan landed at t0.
UsageRefreshSchedule scanned() {
    // Start, advance, land is the order for a scan. Landing it also sets the time from which
    // limits refreshes are spaced, so the tests below count from t0 for both kinds.
    UsageRefreshSchedule schedule;
    bool owed = false;
    EXPECT_TRUE(schedule.startScan(true, t0, owed));
    schedule.advanceGeneration();
    EXPECT_EQ(schedule.landScan(t0, t0), Then::askNext);
    return schedule;
}

TEST(UsageRefreshSchedule, scansAtMostEvery120SecondsOfForwardTime) {
    struct Case {
        double after;
        bool starts;
    };
    // The limit is inclusive: 119.9 s is refused and 120 s starts. A clock set back by 5 s does
    // not start a scan, and a refused scan leaves the owed flag as it was.
    for (const Case& c : std::vector<Case>{{119.9, false}, {120, true}, {-5, false}}) {
        SCOPED_TRACE(c.after);
        UsageRefreshSchedule schedule = scanned();
        bool owed = true;
        EXPECT_EQ(schedule.startScan(true, at(c.after), owed), c.starts);
        EXPECT_EQ(owed, !c.starts) << "a scan clears the owed Codex re-read";
    }
    UsageRefreshSchedule off;
    bool owed = false;
    EXPECT_FALSE(off.startScan(false, t0, owed));
    EXPECT_FALSE(off.scanInFlight());
}

TEST(UsageRefreshSchedule, unforcedLimitsRunEvery30SecondsWhileVisible) {
    struct Case {
        const char* name;
        double after;
        bool visible;
        bool starts;
    };
    // No limits refresh has run yet, so the spacing counts from the scan's landing at t0, and
    // exactly 30 s is enough. A clock set back does start one here, unlike for scans.
    const std::vector<Case> cases{
        {"29 s after", 29.9, true, false},
        {"30 s after", 30, true, true},
        {"clock set back", -10, true, true},
        {"not visible", 60, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsageRefreshSchedule schedule = scanned();
        bool owed = false;
        const auto start = schedule.startLimits(false, true, c.visible, at(c.after), owed);
        EXPECT_EQ(start.has_value(), c.starts);
        if (start) {
            EXPECT_TRUE(start->rereadCodex) << "an unforced refresh always re-reads Codex";
        }
    }
}

TEST(UsageRefreshSchedule, limitsWaitForTheFirstScanAndForcedOnesForTheRunningReading) {
    UsageRefreshSchedule fresh;
    bool owed = false;
    EXPECT_FALSE(fresh.startLimits(true, true, true, t0, owed));
    EXPECT_FALSE(fresh.pendingForcedLimitsRefresh()) << "before a scan a forced request is not remembered";

    UsageRefreshSchedule schedule = scanned();
    ASSERT_TRUE(schedule.startScan(true, at(200), owed));
    // Refused because the scan from 200 is still running, but remembered; the scan's landing then
    // answers with forcedRefresh.
    EXPECT_FALSE(schedule.startLimits(true, true, true, at(201), owed));
    EXPECT_TRUE(schedule.pendingForcedLimitsRefresh());
    schedule.advanceGeneration();
    EXPECT_EQ(schedule.landScan(at(210), at(210)), Then::forcedRefresh);
    // Starts one second after the landing and while not visible: a forced refresh is held back by
    // neither the spacing nor visibility.
    const auto forced = schedule.startLimits(true, true, false, at(211), owed);
    ASSERT_TRUE(forced);
    EXPECT_FALSE(forced->rereadCodex) << "nothing owed: the last Codex signals are reused";
    EXPECT_TRUE(schedule.limitsLandingIsFresh(*forced));
    schedule.advanceGeneration();
    EXPECT_EQ(schedule.landLimits(*forced, true, at(212), owed), Then::askNext);
    // Still the scan's landing time, 210, not the 212 at which this refresh landed.
    EXPECT_EQ(schedule.lastLimitsRefreshAt(), at(210)) << "a refresh without a Codex re-read leaves the spacing";
}

TEST(UsageRefreshSchedule, anOvertakenForcedRefreshIsOwedAgainWithItsCodexReread) {
    UsageRefreshSchedule schedule = scanned();
    bool owed = true;
    // The refresh takes the debt over: owed is cleared, and the returned start carries the re-read
    // instead.
    const auto forced = schedule.startLimits(true, true, true, at(5), owed);
    ASSERT_TRUE(forced && forced->rereadCodex);
    EXPECT_FALSE(owed);
    // A scan starts and lands meanwhile.
    ASSERT_TRUE(schedule.startScan(true, at(130), owed));
    EXPECT_FALSE(schedule.limitsLandingIsFresh(*forced));
    // The result is stale, so nothing was settled: the re-read goes back to owed and the forced
    // request is remembered. The caller waits because the scan in flight will land and ask for the
    // refresh again.
    EXPECT_EQ(schedule.landLimits(*forced, false, at(131), owed), Then::waitForScan);
    EXPECT_TRUE(owed);
    EXPECT_TRUE(schedule.pendingForcedLimitsRefresh());
    schedule.advanceGeneration();
    EXPECT_EQ(schedule.landScan(at(140), at(140)), Then::forcedRefresh);

    // Overtaken by another fold with no scan running, an unforced one is simply dropped.
    UsageRefreshSchedule other = scanned();
    owed = false;
    const auto unforced = other.startLimits(false, true, true, at(60), owed);
    ASSERT_TRUE(unforced);
    other.advanceGeneration();
    EXPECT_FALSE(other.limitsLandingIsFresh(*unforced));
    EXPECT_EQ(other.landLimits(*unforced, false, at(61), owed), Then::askNext);
    EXPECT_FALSE(other.pendingForcedLimitsRefresh());
    // A dropped refresh does not move the spacing, so the next one is still measured from t0 and
    // not from 60 or 61.
    EXPECT_EQ(other.lastLimitsRefreshAt(), t0);
}

} // namespace
} // namespace torvel
