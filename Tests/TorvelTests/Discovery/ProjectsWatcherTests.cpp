#include "Torvel/Discovery/ProjectsWatcher.h"

#include "Support/EventLoop.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Support/FileWatch/FakeFolderTreeWatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

using namespace torvel;
using torvel::testing::runEventLoopUntil;

namespace {

struct WatcherFixture {
    FakeFolderTreeWatcher* folders = nullptr;
    int scans = 0;
    int usageRefreshes = 0;
    TimePoint now = timePointFromSecondsSince1970(1'800'000'000);
    std::unique_ptr<ProjectsWatcher> watcher;

    WatcherFixture() {
        auto fake = std::make_unique<FakeFolderTreeWatcher>();
        folders = fake.get();
        ProjectsWatcher::Host host;
        host.requestScan = [this] { ++scans; };
        host.refreshUsage = [this] { ++usageRefreshes; };
        host.now = [this] { return now; };
        watcher = std::make_unique<ProjectsWatcher>(std::move(fake), host);
    }
    // Fires a batch and waits until it went through the event queue and back to this thread: once
    // the queue has run it, what it decided is posted here.
    void fire(std::vector<std::string> batch) {
        folders->fire(std::move(batch));
        ProjectsWatcher::discoveryEventQueue()->sync([] {});
        QCoreApplication::sendPostedEvents();
    }
};

} // namespace

TEST(ProjectsWatcher, startsOnceLogsItsRootsAndClearsAWatcherThatCannotStart) {
    const auto sink = std::make_shared<RecordingLogSink>();
    const auto previous = Log::installSink(sink);
    WatcherFixture fixture;
    EXPECT_FALSE(fixture.watcher->startProjectsWatcher({}));
    fixture.folders->setRefusing(true);
    EXPECT_FALSE(fixture.watcher->startProjectsWatcher({"/a"}));
    EXPECT_FALSE(fixture.watcher->startProjectsWatcher({"/a"}));
    EXPECT_FALSE(fixture.watcher->isRunning());
    fixture.folders->setRefusing(false);
    EXPECT_TRUE(fixture.watcher->startProjectsWatcher({"/a", "/b"}));
    EXPECT_TRUE(fixture.watcher->startProjectsWatcher({"/c"}));  // a running watcher is kept
    EXPECT_EQ(fixture.folders->starts(), 1);
    EXPECT_EQ(fixture.folders->watchedRoots(), (std::vector<std::string>{"/a", "/b"}));
    Log::installSink(previous);
    int failures = 0;
    bool started = false;
    for (const LogLine& line : sink->lines()) {
        failures += line.message.find("did not start") != std::string::npos;
        started = started || line.message == "Discovery watcher started on /a, /b";
    }
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(started);
}

TEST(ProjectsWatcher, turnsBatchesIntoScansAndRefreshesAndOwesTheScanOfAHeldBatch) {
    WatcherFixture fixture;
    ASSERT_TRUE(fixture.watcher->startProjectsWatcher({"/home/ana/.claude/projects"}));
    fixture.fire({"/home/ana/.torvel/usage"});
    EXPECT_EQ(fixture.usageRefreshes, 1);
    EXPECT_EQ(fixture.scans, 0);
    fixture.fire({"/home/ana/.claude/projects/-a"});
    EXPECT_EQ(fixture.scans, 1);
    // 2 s later: held back, and scanned at the last scan plus 3 s.
    fixture.now = addingSeconds(fixture.now, 2);
    fixture.fire({"/home/ana/.claude/projects/-a"});
    EXPECT_EQ(fixture.scans, 1);
    ASSERT_TRUE(runEventLoopUntil([&] { return fixture.scans == 2; }));
    // The owed scan counts as the last one.
    fixture.fire({"/home/ana/.claude/projects/-a"});
    EXPECT_EQ(fixture.scans, 2);
}

TEST(ProjectsWatcher, aTearDownFromAnotherThreadRunsOnTheMainThreadAndSilencesQueuedBatches) {
    WatcherFixture fixture;
    ASSERT_TRUE(fixture.watcher->startProjectsWatcher({"/r"}));
    std::thread([&] { fixture.watcher->tearDownProjectsWatcher(); }).join();
    EXPECT_TRUE(fixture.watcher->isRunning());  // posted, not yet run
    ASSERT_TRUE(runEventLoopUntil([&] { return !fixture.watcher->isRunning(); }));
    EXPECT_FALSE(fixture.folders->watchedRoots());

    // A decision already on its way to the main thread when the watcher goes does nothing.
    EXPECT_TRUE(fixture.watcher->startProjectsWatcher({"/r"}));
    fixture.folders->fire({"/r/x"});
    ProjectsWatcher::discoveryEventQueue()->sync([] {});
    fixture.watcher->tearDownProjectsWatcher();
    torvel::testing::runEventLoopFor(0.1);
    EXPECT_EQ(fixture.scans, 0);
}
