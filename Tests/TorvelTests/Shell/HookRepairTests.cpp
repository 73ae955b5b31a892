/*
 * Triggers hook repair on an AppDelegate with a counting repair function and a hand-set clock, and
 * checks how often a pass starts, what it logs and which events reach it. The fixture owns the
 * counter, the fake services and the captured log that the tests compare. A pass's effects are
 * awaited through the event loop rather than read straight after the trigger. Where a count or the
 * log must not grow, the test pumps the loop a little longer before its final check.
 */
#include "Torvel/Shell/AppDelegate.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Support/EventLoop.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::HookServerTestEnvironment;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

class HookRepair : public ::testing::Test {
protected:
    // A delegate whose repair pass counts its runs and repairs `repaired`.
    std::unique_ptr<AppDelegate> makeDelegate(std::vector<std::string> repaired = {}) {
        AppDelegate::Services services = fakes.services();
        // The lambda shares ownership of the counter instead of capturing the fixture, so a pass
        // still running when the fixture goes away has a live counter to bump.
        const std::shared_ptr<std::atomic<int>> counter = passes;
        services.hookInstaller.verifyAndRepair = [counter, repaired](std::shared_ptr<UserDefaults>) {
            ++*counter;
            return repaired;
        };
        return std::make_unique<AppDelegate>(std::move(services));
    }

    std::vector<std::string> appDelegateLines() const {
        std::vector<std::string> lines;
        for (const LogLine& line : environment.logSink->lines()) {
            if (line.category == "AppDelegate") lines.push_back(line.message);
        }
        return lines;
    }

    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    std::shared_ptr<std::atomic<int>> passes = std::make_shared<std::atomic<int>>(0);
};

TEST_F(HookRepair, startsAtMostOnePassPerSixtySecondsAfterTheLastPass) {
    struct Case {
        const char* name;
        std::vector<double> triggersAt;  // seconds after the first trigger
        int passes;
    };
    const std::vector<Case> cases = {
        {"the first trigger always runs", {0}, 1},
        {"two activations 10 s apart", {0, 10}, 1},
        {"exactly 60 s later is too soon", {0, 60}, 1},
        {"61 s later runs again", {0, 61}, 2},
        {"spacing counts from the last pass, not the last trigger", {0, 30, 59, 61}, 2},
        {"60 s after the second pass is too soon again", {0, 61, 121}, 2},
    };
    for (const Case& test : cases) {
        passes->store(0);
        // The clock carries on from the previous case, so trigger times are offsets from this
        // start. A new delegate per case remembers no earlier pass. With triggers at 0, 30, 59 and
        // 61, the pass at 0 refuses 30 and 59, and 61 runs because it is 61 s after that pass,
        // though only 2 s after the last trigger.
        const TimePoint start = fakes.now;
        std::unique_ptr<AppDelegate> delegate = makeDelegate();
        for (const double at : test.triggersAt) {
            fakes.now = addingSeconds(start, at);
            delegate->checkAndRepairHooks();
        }
        EXPECT_TRUE(runEventLoopUntil([&] { return passes->load() >= test.passes; })) << test.name;
        // The wait above ends as soon as the count is reached, so a surplus pass needs this extra
        // time to show up.
        runEventLoopFor(0.05);
        EXPECT_EQ(passes->load(), test.passes) << test.name;
    }
}

TEST_F(HookRepair, logsTheRepairedAgentsOnOneLineInTheInstallersOrder) {
    // These names are not in alphabetical order, so a joined line that had been sorted would not
    // match.
    std::unique_ptr<AppDelegate> delegate = makeDelegate({"codex", "claude"});
    delegate->checkAndRepairHooks();
    const std::string expected = "Auto-repaired hooks for: codex, claude";
    ASSERT_TRUE(runEventLoopUntil([&] {
        const std::vector<std::string> lines = appDelegateLines();
        return std::find(lines.begin(), lines.end(), expected) != lines.end();
    }));
}

TEST_F(HookRepair, aPassThatRepairsNothingLogsNothing) {
    std::unique_ptr<AppDelegate> delegate = makeDelegate();
    delegate->checkAndRepairHooks();
    ASSERT_TRUE(runEventLoopUntil([&] { return passes->load() == 1; }));
    // The counter rises before the repair function returns its empty list, so a log line about the
    // result could only come after the wait above.
    runEventLoopFor(0.1);
    for (const std::string& line : appDelegateLines()) EXPECT_EQ(line.find("Auto-repaired"), std::string::npos) << line;
}

TEST_F(HookRepair, launchArmsTheSlowTimerAndRepairsOnAnApplicationActivation) {
    std::unique_ptr<AppDelegate> delegate = makeDelegate();
    delegate->applicationDidFinishLaunching();
    const QTimer* timer = delegate->hookRepairTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    // Five minutes in milliseconds, well beyond the 60 s spacing between passes.
    EXPECT_EQ(timer->interval(), 300'000);
    EXPECT_EQ(timer->timerType(), Qt::VeryCoarseTimer);

    ASSERT_TRUE(fakes.activation) << "launch observes application activations";
    fakes.activation();
    EXPECT_TRUE(runEventLoopUntil([&] { return passes->load() == 1; }));
    // The fake clock has not moved since the first activation, so this one comes zero seconds
    // after the pass.
    fakes.activation();
    runEventLoopFor(0.1);
    EXPECT_EQ(passes->load(), 1) << "a second activation at once is within the 60 s";

    delegate->terminate();
    EXPECT_FALSE(delegate->hookRepairTimer()) << "the timer ends with the app";
}

} // namespace
} // namespace torvel
