/*
 * Drives an object that turns change signals from a Qt object into calls of a run callback: one
 * run at once, then at most one trailing run for whatever else arrives inside the coalescing
 * window. Most tests use a fixture whose clock is a plain variable, so the window arithmetic is
 * exact, while a trailing run still needs the event loop to turn in real time. A test therefore
 * sets a value, lets the loop deliver it, and compares run counts. The stream test passes no clock
 * and measures real gaps, and the last one swaps in the panelTracking registration over a store
 * and a budget.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/EventLoop.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/Panel/Window/SessionObservationDriver.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace torvel {
namespace {

using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// A driver watching one budget's usage height, on a clock the test moves. The trailing run
// still waits on a real timer for what is left of the window.
class DriverFixture {
public:
    explicit DriverFixture(double coalescing)
        : driver(std::make_unique<SessionObservationDriver>(
              coalescing,
              [this](SessionObservationDriver& watched) {
                  // Counted apart from the runs, so a test can tell a second registration from a
                  // second delivery.
                  ++registrations;
                  watched.watch(&budget, &PanelHeightBudget::usageNaturalHeightChanged);
              },
              [this] { ++runs; }, [this] { return now; })) {}

    // One change of a tracked value, delivered.
    void changeAt(double seconds) {
        // The clock moves before the value does, so the driver sees the change at the new time.
        // The call also works after the driver is gone, since it touches only the clock and the
        // budget.
        now = seconds;
        // Adding one gives a value other than the current one, so the setter has a real change to
        // announce.
        budget.setUsageNaturalHeight(budget.usageNaturalHeight() + 1);
        QCoreApplication::processEvents();
    }

    PanelHeightBudget budget;
    double now = 0;
    int runs = 0;
    int registrations = 0;
    // Declared last, so it is built after, and destroyed before, the budget, clock and counters
    // that its callbacks reach through this.
    std::unique_ptr<SessionObservationDriver> driver;
};

TEST(SessionObservationDriver, oneChangeRunsAtOnceWithoutATrailingRun) {
    DriverFixture fixture(0.1);
    fixture.driver->start();
    fixture.changeAt(0);
    EXPECT_EQ(fixture.runs, 1);
    // Three times the 0.1 window, long enough for a trailing run to show itself if one had been
    // armed.
    runEventLoopFor(0.3);
    EXPECT_EQ(fixture.runs, 1);
}

TEST(SessionObservationDriver, changesInsideTheWindowFoldIntoOneTrailingRun) {
    DriverFixture fixture(0.2);
    fixture.driver->start();
    fixture.changeAt(0);
    fixture.changeAt(0.05);
    // Taken after the change at 0.05 was delivered, so the timer has already been going for a
    // moment. That is why the bound below is 0.14 and not the full 0.15.
    const auto armed = std::chrono::steady_clock::now();
    fixture.changeAt(0.1);
    EXPECT_EQ(fixture.runs, 1);
    ASSERT_TRUE(runEventLoopUntil([&] { return fixture.runs == 2; }, 10));
    // Armed at 0.05 with 0.15 of the window left.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - armed).count(), 0.14);
    // Twice the window again, to show that the change at 0.1 joined the run armed at 0.05 and did
    // not arm one of its own.
    runEventLoopFor(0.4);
    EXPECT_EQ(fixture.runs, 2);
}

TEST(SessionObservationDriver, aChangeAtOrAfterTheWindowsLengthRunsAtOnce) {
    struct Case {
        double secondChange;
        int runsAtOnce;
    };
    // The counts include the run for the change at 0, so 1 means that the second change is still
    // waiting. The limit belongs to the outside: 0.499 waits, 0.5 runs at once.
    const std::vector<Case> cases{{0.1, 1}, {0.499, 1}, {0.5, 2}, {0.6, 2}, {3, 2}};
    for (const Case& c : cases) {
        DriverFixture fixture(0.5);
        fixture.driver->start();
        fixture.changeAt(0);
        fixture.changeAt(c.secondChange);
        EXPECT_EQ(fixture.runs, c.runsAtOnce) << c.secondChange;
    }
}

TEST(SessionObservationDriver, theTrailingRunOpensANewWindow) {
    DriverFixture fixture(0.2);
    fixture.driver->start();
    fixture.changeAt(0);
    fixture.changeAt(0.1);
    ASSERT_TRUE(runEventLoopUntil([&] { return fixture.runs == 2; }, 10));
    // The trailing run happened at 0.1 on the driver's clock, so 0.25 is still inside its window.
    fixture.changeAt(0.25);
    // Measured from the trailing run, 0.25 - 0.1 = 0.15 is less than 0.2 and must wait. Measured
    // from the first run at 0 it would be 0.25, and the change would have run at once.
    EXPECT_EQ(fixture.runs, 2);
    ASSERT_TRUE(runEventLoopUntil([&] { return fixture.runs == 3; }, 10));
    // The third run happened with the clock at 0.25, so 0.75 has passed and this change runs
    // without waiting.
    fixture.changeAt(1);
    EXPECT_EQ(fixture.runs, 4);
}

TEST(SessionObservationDriver, changesOfOneEventLoopTurnAreOneNotification) {
    DriverFixture fixture(0.1);
    fixture.driver->start();
    // The setter is called directly, because changeAt would process events after each step and
    // deliver five notifications. Those would give one run at once and a trailing one, two in all.
    for (int change = 0; change < 5; ++change) {
        fixture.budget.setUsageNaturalHeight(fixture.budget.usageNaturalHeight() + 1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.runs, 1);
    runEventLoopFor(0.3);
    EXPECT_EQ(fixture.runs, 1);
}

TEST(SessionObservationDriver, aSteadyStreamOfChangesRunsAtMostOncePerWindow) {
    constexpr double window = 0.2;
    PanelHeightBudget budget;
    std::vector<std::chrono::steady_clock::time_point> runTimes;
    // With no clock argument the spacing is that of real time, so each run stamps the steady clock
    // itself.
    SessionObservationDriver driver(
        window, [&](SessionObservationDriver& watched) { watched.watch(&budget, &PanelHeightBudget::listColumnChanged); },
        [&] { runTimes.push_back(std::chrono::steady_clock::now()); });
    driver.start();
    // Changes every 30 ms or so, until the driver has run a few times, however slowly a busy
    // machine lets the stream go.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    double plate = 0;
    while (runTimes.size() < 4 && std::chrono::steady_clock::now() < end) {
        // The growing plate makes every pass a change of value.
        budget.setListColumn({0, ++plate, 0, 0, 0, false});
        runEventLoopFor(0.03);
    }
    ASSERT_GE(runTimes.size(), 4u);
    for (std::size_t index = 1; index < runTimes.size(); ++index) {
        // Four runs give at least three gaps. The 0.01 of leeway lets a gap of 0.19 pass for a
        // window of 0.2.
        EXPECT_GE(std::chrono::duration<double>(runTimes[index] - runTimes[index - 1]).count(), window - 0.01);
    }
}

TEST(SessionObservationDriver, startingRegistersOnceAndRunsNothing) {
    DriverFixture fixture(0.1);
    // The driver exists but is not started, so this change finds nothing watching the budget.
    fixture.changeAt(0);
    EXPECT_EQ(fixture.registrations, 0);
    EXPECT_EQ(fixture.runs, 0);

    fixture.driver->start();
    fixture.driver->start();
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.registrations, 1);
    EXPECT_EQ(fixture.runs, 0);

    // Registered twice, one change would be two notifications and end in a trailing run.
    fixture.changeAt(1);
    runEventLoopFor(0.3);
    EXPECT_EQ(fixture.runs, 1);
}

TEST(SessionObservationDriver, aReleasedDriverRunsNothingMore) {
    DriverFixture fixture(0.2);
    fixture.driver->start();
    fixture.changeAt(0);
    fixture.changeAt(0.05);
    // A notification already on its way is dropped with the driver.
    fixture.budget.setUsageNaturalHeight(99);
    // Two things are outstanding here: the trailing run armed at 0.05 and the undelivered
    // notification of the line above. Neither may reach the callback once the driver is destroyed.
    fixture.driver.reset();
    runEventLoopFor(0.4);
    fixture.changeAt(5);
    EXPECT_EQ(fixture.runs, 1);
}

TEST(SessionObservationDriver, panelTrackingWatchesTheCardsSurfaceAndMeasuredHeights) {
    testing::AppStateTestStore store;
    PanelHeightBudget budget;
    double now = 0;
    int runs = 0;
    SessionObservationDriver driver(0.5, SessionObservationDriver::panelTracking(store.appState(), budget), [&] { ++runs; },
                                    [&] { return now; });
    driver.start();

    struct Step {
        const char* name;
        std::function<void()> change;
        bool runs;
    };
    const std::vector<Step> steps{
        {"a card arrives", [&] { store.addCard("s1"); }, true},
        {"the surface opens", [&] { store.store->setSurface(IslandSurface::sessionList()); }, true},
        {"the list column is measured", [&] { budget.setListColumn({30, 100, 0, 0, 76, false}); }, true},
        {"the usage footer is measured", [&] { budget.setUsageNaturalHeight(40); }, true},
        {"the top band is the controller's own write", [&] { budget.setTopChrome(32.5); }, false},
        {"the usable height is the controller's own write", [&] { budget.setUsable(900); }, false},
    };
    for (const Step& step : steps) {
        // Ten seconds is far beyond the 0.5 window, so each step that counts runs at once and is
        // not folded into the step before it.
        now += 10;
        const int before = runs;
        step.change();
        if (step.runs) {
            EXPECT_TRUE(runEventLoopUntil([&] { return runs > before; }, 10)) << step.name;
        }
        // A while longer, to show that no other run follows.
        runEventLoopFor(0.05);
        EXPECT_EQ(runs - before, step.runs ? 1 : 0) << step.name;
    }
}

} // namespace
} // namespace torvel
