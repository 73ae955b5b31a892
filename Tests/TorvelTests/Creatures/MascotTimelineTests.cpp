/*
 * Checks how timelines share a clock and how a clock keeps to its grid, with time moved by hand.
 * FakeClocks makes one clock per interval and records each delay a clock asks for; fire() moves
 * the time on by the last delay and ticks that clock, doing the work of a timer. The time, the
 * clocks and the delays are static, so they outlive a single test within one process.
 */
#include "Torvel/Creatures/CastClockSchedule.h"
#include "Torvel/Creatures/MascotClock.h"
#include "Torvel/Creatures/MascotTimeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace torvel {

namespace {

// Clocks whose time and timers the test moves by hand, one per interval.
struct FakeClocks {
    // Starts 1'000'000.02 s after the reference date, which is 20 ms past a 50 ms instant, so the
    // first wait differs from a whole interval.
    static inline TimePoint now = timePointFromSecondsSince1970(CastClockSchedule::referenceDateSecondsSince1970) +
                                  std::chrono::microseconds(1'000'000'020'000);
    static inline std::map<int, std::unique_ptr<MascotClock>> clocks;
    static inline std::vector<int> arms;

    static MascotClock& clock(int intervalMs) {
        auto& made = clocks[intervalMs];
        if (!made) {
            made = std::make_unique<MascotClock>(
                intervalMs, MascotClock::Host{[] { return now; }, [](int delay) { arms.push_back(delay); }, [] {}});
        }
        return *made;
    }
    static void fire(int intervalMs) {
        // Takes the latest delay from whichever clock armed last, so one must have armed already,
        // and it should be the clock of this interval.
        now += std::chrono::milliseconds(arms.back());
        clock(intervalMs).tick();
    }
};

} // namespace

TEST(MascotClock, roundsTheWantedIntervalToWholeMillisecondsNeverBelowFifty) {
    EXPECT_EQ(MascotClock::intervalMs(0.03), 50);
    EXPECT_EQ(MascotClock::intervalMs(0.12), 120);
    EXPECT_EQ(MascotClock::intervalMs(0), 50);
    EXPECT_EQ(MascotClock::intervalMs(-1), 50);
    // 50.5 ms rounds up to 51, while the 30 ms above is lifted to the floor of 50.
    EXPECT_EQ(MascotClock::intervalMs(0.0505), 51);
}

TEST(MascotTimeline, runsOnTheSharedClockOnlyWhileAnimationsRun) {
    MascotTimeline first(&FakeClocks::clock, nullptr);
    MascotTimeline second(&FakeClocks::clock, nullptr);
    int redraws = 0;
    QObject::connect(&first, &MascotTimeline::timeChanged, [&] { ++redraws; });

    MascotTimeline::Inputs still{0.03, 0, std::nullopt, false, 0, 1};
    first.setInputs(still);
    EXPECT_FALSE(first.running());
    EXPECT_EQ(first.time(), 0) << "a still timeline gives its still time";
    still.staticTimeOverride = 7.5;
    first.setInputs(still);
    EXPECT_EQ(first.time(), 7.5);
    EXPECT_TRUE(FakeClocks::arms.empty());

    MascotTimeline::Inputs running{0.03, 0, std::nullopt, true, 0, 1};
    first.setInputs(running);
    second.setInputs(running);
    ASSERT_TRUE(first.running());
    EXPECT_EQ(FakeClocks::clock(50).holderCount(), 2u) << "one clock for both";
    // At 1'000'000.02 the time given is the 50 ms instant just passed, 1'000'000.00, and the next
    // one is 30 ms away.
    EXPECT_NEAR(first.time(), 1'000'000.0, 1e-6);
    ASSERT_EQ(FakeClocks::arms.back(), 30) << "the next 50 ms instant";
    const int before = redraws;
    FakeClocks::fire(50);
    EXPECT_EQ(redraws, before + 1);
    EXPECT_NEAR(first.time(), 1'000'000.05, 1e-6);
    EXPECT_EQ(first.time(), second.time()) << "in step";

    MascotTimeline::Inputs halted = running;
    // The other timeline still runs on the same clock. The tick below takes the time from .05 to
    // .10, which is what the new epoch then reads.
    halted.speed = 0;
    first.setInputs(halted);
    FakeClocks::fire(50);
    EXPECT_EQ(first.time(), 0) << "speed 0 keeps ticking at time 0";

    MascotTimeline::Inputs nextEpoch = running;
    nextEpoch.epoch = 1;
    first.setInputs(nextEpoch);
    EXPECT_TRUE(first.running());
    EXPECT_NEAR(first.time(), 1'000'000.10, 1e-6) << "a new epoch takes the clock afresh; the time stays absolute";

    first.setInputs(still);
    second.setInputs(still);
    EXPECT_EQ(FakeClocks::clock(50).holderCount(), 0u);
    EXPECT_FALSE(FakeClocks::clock(50).ticking());
}

TEST(MascotClock, anInstantOffTheDecorationGridIsDrawnAtTheGridInstantAfterIt) {
    MascotClock& rest = FakeClocks::clock(120);
    QObject holder;
    rest.hold(&holder, true);
    const auto millisecondsSinceReference = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   FakeClocks::now - timePointFromSecondsSince1970(CastClockSchedule::referenceDateSecondsSince1970))
            .count();
    };
    // The 120 ms instants fall between the 50 ms ones, so each is drawn at a later wake: 120 at
    // 150, 240 at 250, 360 at 400, 480 at 500, and 600 on time. The pattern repeats every 600 ms,
    // or five ticks, so six cover it whatever the start.
    for (int tick = 0; tick < 6; ++tick) {
        FakeClocks::fire(120);
        EXPECT_EQ(millisecondsSinceReference() % 50, 0) << "woken on the 50 ms grid";
        const double drawnMs = rest.seconds() * 1000;
        EXPECT_NEAR(drawnMs / 120, std::round(drawnMs / 120), 1e-6) << "yet drawing its own instant";
        EXPECT_LT(static_cast<double>(millisecondsSinceReference()) - drawnMs, 50.0 + 1e-6);
    }
    // The clock is static and outlives the local holder, so the hold is given back before the
    // holder goes.
    rest.hold(&holder, false);
}

} // namespace torvel
