/*
 * Drives a mascot gate with fake power signals and a hand-set reduced-motion flag, and checks when
 * it is awake, when it allows animation and when its epoch goes up. Each test builds its own
 * GateFixture, whose constructor connects the counters before it starts the gate, then changes an
 * input and reads the gate's answers and the counted signals. Across these tests the epoch rises
 * when a pause ends, not when it begins.
 */
#include "Support/FakeSessionPowerSignals.h"
#include "Torvel/Creatures/MascotAnimationGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace torvel {

namespace {

struct GateFixture {
    // Declared before gate, as members are built in this order and the gate's host copies this
    // pointer. The lambdas below capture `this`, so a fixture has to stay where it was built.
    std::shared_ptr<testing::FakeSessionPowerSignals> power = std::make_shared<testing::FakeSessionPowerSignals>();
    bool reduce = false;
    std::function<void()> reduceChanged;
    MascotAnimationGate gate{MascotAnimationGate::Host{
        .power = power,
        .reduceMotionNow = [this] { return reduce; },
        .followReduceMotion = [this](std::function<void()> changed) { reduceChanged = std::move(changed); },
    }};
    int awakeChanges = 0;
    int reduceChanges = 0;

    GateFixture() {
        QObject::connect(&gate, &MascotAnimationGate::isAwakeChanged, [this] { ++awakeChanges; });
        QObject::connect(&gate, &MascotAnimationGate::reduceMotionChanged, [this] { ++reduceChanges; });
        gate.start();
    }
    void setReduce(bool value) {
        // The flag changes first, so a gate that asks reduceMotionNow from inside the callback
        // gets the new value.
        reduce = value;
        reduceChanged();
    }
};

} // namespace

TEST(MascotAnimationGate, sleepAndWakeStartOneEpochAndAWakeWhileAwakeNone) {
    GateFixture f;
    EXPECT_TRUE(f.gate.isAwake());
    f.power->sleep(false);
    EXPECT_EQ(f.gate.epoch(), 0);
    EXPECT_EQ(f.awakeChanges, 0);
    f.power->sleep(true);
    EXPECT_FALSE(f.gate.isAwake());
    EXPECT_FALSE(f.gate.allowsAnimation(true));
    f.power->sleep(false);
    EXPECT_TRUE(f.gate.isAwake());
    EXPECT_EQ(f.gate.epoch(), 1);
    // One change for falling asleep and one for waking, while the epoch counted only the wake.
    EXPECT_EQ(f.awakeChanges, 2);
}

TEST(MascotAnimationGate, theLockAndTheScreensaverHoldTheGateShut) {
    GateFixture f;
    f.power->sleep(true);
    f.power->lock(true);
    f.power->sleep(false);
    EXPECT_FALSE(f.gate.isAwake()) << "locked while it slept";
    EXPECT_EQ(f.gate.epoch(), 0);
    f.power->screenSaver(true);
    f.power->screenSaver(false);
    // The one change is the first sleep. The lock, the wake behind it and the screensaver going on
    // and off all leave isAwake false.
    EXPECT_EQ(f.awakeChanges, 1) << "nothing published while locked";
    f.power->lock(false);
    EXPECT_TRUE(f.gate.isAwake());
    EXPECT_EQ(f.gate.epoch(), 1);
}

TEST(MascotAnimationGate, reducedMotionTurningOffStartsAnEpoch) {
    GateFixture f;
    f.setReduce(true);
    EXPECT_TRUE(f.gate.reduceMotion());
    EXPECT_EQ(f.gate.epoch(), 0);
    f.setReduce(true);
    EXPECT_EQ(f.reduceChanges, 1) << "an unchanged answer publishes nothing";
    f.setReduce(false);
    EXPECT_FALSE(f.gate.reduceMotion());
    EXPECT_EQ(f.gate.epoch(), 1);
}

TEST(MascotAnimationGate, thePanelPausesAnimationUnlessAViewAnimatesWhileHidden) {
    GateFixture f;
    f.gate.setPanelVisible(false);
    EXPECT_EQ(f.gate.epoch(), 0);
    EXPECT_FALSE(f.gate.allowsAnimation(false));
    EXPECT_TRUE(f.gate.allowsAnimation(true));
    f.gate.setPanelVisible(true);
    EXPECT_EQ(f.gate.epoch(), 1);
    EXPECT_TRUE(f.gate.allowsAnimation(false));
}

TEST(MascotAnimationGate, aSecondStartSubscribesNothing) {
    GateFixture f;
    f.gate.start();
    f.gate.start();
    // The fixture's constructor made the first call, so the two above are the second and third.
    EXPECT_EQ(f.power->startCalls, 1);
    MascotAnimationGate powerless(MascotAnimationGate::Host{});
    powerless.start();
    EXPECT_TRUE(powerless.isAwake()) << "without a bus the gate stays awake";
}

} // namespace torvel
