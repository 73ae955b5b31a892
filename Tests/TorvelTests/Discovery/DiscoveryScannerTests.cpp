/*
 * Checks that overlapping scan requests share one later rescan and that a cancelled scan delivers
 * nothing. The scan body blocks on a condition variable until the test releases it, while the test
 * pumps the event loop to let results land. Requests made before a release therefore arrive while
 * the first scan is still unfinished.
 */
#include "Torvel/Discovery/DiscoveryScanner.h"

#include "Support/EventLoop.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace torvel;
using torvel::testing::runEventLoopUntil;

namespace {

// A scan that waits until the test lets it finish, so requests can arrive while it runs.
struct HeldScans {
    // Guards both counters, which the blocked scans and the test touch from different threads.
    std::mutex lock;
    std::condition_variable released;
    int started = 0;
    int allowed = 0;

    DiscoveryScanner::Scan scan() {
        return [this] {
            std::unique_lock<std::mutex> guard(lock);
            const int number = ++started;
            // Scan n passes once n releases were made, so a release that comes before its scan
            // starts is not lost: with allowed at 2, scan 2 does not wait. Waiting gives up the
            // lock, which lets release() and startedCount() take it.
            released.wait(guard, [&] { return allowed >= number; });
            DiscoveredSession session;
            session.sessionId = "scan-" + std::to_string(number);
            return DiscoveryScanResult{{session}, std::nullopt, {}};
        };
    }
    void release() {
        {
            const std::lock_guard<std::mutex> guard(lock);
            ++allowed;
        }
        released.notify_all();
    }
    int startedCount() {
        const std::lock_guard<std::mutex> guard(lock);
        return started;
    }
};

} // namespace

TEST(DiscoveryScanner, requestsDuringAScanCollapseIntoOneMoreScanAfterTheMerge) {
    HeldScans scans;
    std::vector<std::string> landed;
    int startedWhenFirstLanded = -1;
    DiscoveryScanner scanner([&] { return scans.scan(); },
                             [&](DiscoveryScanResult found) {
                                 if (landed.empty()) startedWhenFirstLanded = scans.startedCount();
                                 landed.push_back(found.sessions.at(0).sessionId);
                             });
    // The first request starts a scan; the other three fold into one pending rescan, so two scans
    // run in total.
    scanner.requestDiscoveryScan();
    scanner.requestDiscoveryScan();
    scanner.requestDiscoveryScan();
    scanner.requestDiscoveryScan();
    EXPECT_TRUE(scanner.pendingDiscoveryRescan());
    scans.release();
    ASSERT_TRUE(runEventLoopUntil([&] { return !landed.empty(); }));
    EXPECT_EQ(startedWhenFirstLanded, 1);  // the rescan starts only after the merge
    scans.release();
    ASSERT_TRUE(runEventLoopUntil([&] { return landed.size() == 2 && !scanner.isScanning(); }));
    EXPECT_EQ(landed, (std::vector<std::string>{"scan-1", "scan-2"}));
    EXPECT_EQ(scans.startedCount(), 2);
    EXPECT_FALSE(scanner.pendingDiscoveryRescan());
}

TEST(DiscoveryScanner, aCancelledScanNeverLands) {
    HeldScans scans;
    int landings = 0;
    DiscoveryScanner scanner([&] { return scans.scan(); }, [&](DiscoveryScanResult) { ++landings; });
    scanner.requestDiscoveryScan();
    scanner.requestDiscoveryScan();
    scanner.cancel();
    EXPECT_FALSE(scanner.isScanning());
    EXPECT_FALSE(scanner.pendingDiscoveryRescan());
    scans.release();
    // An absent landing cannot be waited for, so the loop runs for a fixed time after the release.
    torvel::testing::runEventLoopFor(0.2);
    EXPECT_EQ(landings, 0);
    // A new request after the cancel scans afresh.
    scans.release();
    // Two releases have been made by now, enough for this scan even if the cancelled one took
    // number 1.
    scanner.requestDiscoveryScan();
    ASSERT_TRUE(runEventLoopUntil([&] { return landings == 1; }));
}
