/*
 * Moves a BarDecorationClock by hand to check when it ticks and which time it shows. The clock
 * gets its time and its timer through a Host, which FakeTicks fills with a settable time and a
 * record of the waits armed and disarmed. Decorations keep the clock ticking by holding it; the
 * panel, sleep, reduced motion or a frozen time can stop it all the same.
 */
#include "Torvel/Chrome/BarDecoration/BarDecorationClock.h"
#include "Torvel/Creatures/CastClockSchedule.h"
#include "Support/FakeSessionPowerSignals.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Platform/MotionPreference.h"

#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using namespace torvel;

namespace {

constexpr double referenceSeconds = CastClockSchedule::referenceDateSecondsSince1970;

// A clock whose time and timer the test moves by hand.
struct FakeTicks {
    // 1,000,000.02 s after the reference date: 20 ms past a grid instant.
    TimePoint now = timePointFromSecondsSince1970(referenceSeconds) + std::chrono::microseconds(1'000'000'020'000);
    std::vector<int> arms;
    int disarms = 0;

    // The callbacks capture this, so the FakeTicks must stay where it is and outlive the clock.
    // The tests declare it first, which destroys it last.
    BarDecorationClock::Host host() {
        return {[this] { return now; }, [this](int delayMs) { arms.push_back(delayMs); }, [this] { ++disarms; }};
    }
    // The armed wait runs out.
    void fire(BarDecorationClock& clock) {
        // Lands exactly on the armed instant. At least one wait must have been armed, as back() on
        // an empty vector is undefined.
        now += std::chrono::milliseconds(arms.back());
        clock.tick();
    }
};

} // namespace

TEST(BarDecorationClock, ticksOnTheSharedGridOnlyWhileADecorationOnScreenHoldsIt) {
    FakeTicks ticks;
    BarDecorationClock clock(ticks.host());
    EXPECT_FALSE(clock.ticking());
    EXPECT_TRUE(ticks.arms.empty()) << "no decoration, no timer";

    QObject first;
    QObject second;
    clock.hold(&first, true);
    ASSERT_TRUE(clock.ticking());
    EXPECT_NEAR(clock.time(), 1'000'000.0, 1e-6) << "starts on the grid instant just passed";
    EXPECT_FALSE(clock.isStill());
    ASSERT_EQ(ticks.arms, (std::vector<int>{30})) << "waits for the next 50 ms instant";

    ticks.fire(clock);
    EXPECT_NEAR(clock.time(), 1'000'000.05, 1e-6);
    // A timer that fires late still draws the instant it was armed for.
    ticks.now += std::chrono::milliseconds(53);
    // Now stands at 1,000,000.103 s. The clock shows .100, the instant just passed, and waits 47
    // ms for .150, so lateness does not add up.
    clock.tick();
    EXPECT_NEAR(clock.time(), 1'000'000.10, 1e-6);
    EXPECT_EQ(ticks.arms.back(), 47);

    // The second holder joins before the first lets go, so the count does not touch zero and the
    // timer is not disarmed in between.
    clock.hold(&second, true);
    clock.hold(&first, false);
    EXPECT_TRUE(clock.ticking()) << "one holder is enough";
    EXPECT_EQ(clock.holderCount(), 1u);
    clock.hold(&second, false);
    EXPECT_FALSE(clock.ticking());
    EXPECT_EQ(ticks.disarms, 1);
    const std::size_t armed = ticks.arms.size();
    clock.tick();
    EXPECT_EQ(ticks.arms.size(), armed) << "a stray tick after the last holder let go arms nothing";

    {
        QObject gone;
        // Destroyed at the closing brace without letting go itself; the clock has to drop it, or
        // it would tick on for nobody.
        clock.hold(&gone, true);
        EXPECT_TRUE(clock.ticking());
    }
    EXPECT_FALSE(clock.ticking()) << "a decoration that goes lets go";
    EXPECT_EQ(clock.holderCount(), 0u);
}

TEST(BarDecorationClock, restsWhileThePanelIsHiddenAndHoldsStillUnderReducedMotion) {
    FakeTicks ticks;
    BarDecorationClock clock(ticks.host());
    const auto power = std::make_shared<torvel::testing::FakeSessionPowerSignals>();
    MascotAnimationGate gate({.power = power, .reduceMotionNow = {}, .followReduceMotion = {}});
    gate.start();
    bool reduce = false;
    // The lambda sees reduce by reference, so after each flip the test calls refresh() to have it
    // read again.
    MotionPreference motion([&] {
        MotionPreferenceRule::Sources sources;
        sources.variable = reduce ? "1" : "0";
        return sources;
    });
    clock.follow(gate, motion);
    QObject card;
    clock.hold(&card, true);
    ASSERT_TRUE(clock.ticking());

    gate.setPanelVisible(false);
    EXPECT_FALSE(clock.ticking()) << "no ticking while the panel is hidden";
    // Hidden and reduced motion both give time 0; the second field tells standing (false) from the
    // still pose (true).
    EXPECT_EQ(clock.sample(), (BarDecorationSample{0, false})) << "standing at the first frame";
    gate.setPanelVisible(true);
    EXPECT_TRUE(clock.ticking());

    reduce = true;
    motion.refresh();
    EXPECT_FALSE(clock.ticking()) << "reduced motion stops the ticks";
    EXPECT_EQ(clock.sample(), (BarDecorationSample{0, true})) << "the still pose";
    const std::size_t armed = ticks.arms.size();
    ticks.now += std::chrono::seconds(1);
    clock.tick();
    EXPECT_EQ(clock.sample(), (BarDecorationSample{0, true}));
    EXPECT_EQ(ticks.arms.size(), armed);

    reduce = false;
    motion.refresh();
    power->sleep(true);
    EXPECT_FALSE(clock.ticking()) << "asleep";
    power->sleep(false);
    EXPECT_TRUE(clock.ticking());

    // Changes one field of the present inputs and writes them back, so what the gate and the
    // preference had set is kept.
    BarDecorationTimeline::Inputs frozen = clock.inputs();
    frozen.frozenTime = 1.25;
    clock.setInputs(frozen);
    EXPECT_FALSE(clock.ticking()) << "a frozen time does not tick";
    EXPECT_EQ(clock.sample(), (BarDecorationSample{1.25, false}));
}
