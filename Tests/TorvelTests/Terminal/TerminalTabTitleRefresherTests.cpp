/*
 * Checks the path of a title read through TerminalTabTitleRefresher: the schedule allows it, the
 * probe reads in the background, and the result is taken in on the main thread, where the roster
 * is handed to titlesChanged. The Store fixture replaces both threads with queues that the test
 * empties by hand, so each stage can be looked at before the next one runs. Nothing is read until
 * arm() is called.
 */
#include "Torvel/Terminal/TerminalTabTitleRefresher.h"

#include <gtest/gtest.h>

using namespace torvel;

namespace {

const TimePoint kStart = TimePoint(std::chrono::seconds(1'700'000'000));

class FakeProbe final : public TerminalTabTitleProbe {
public:
    // Counts calls through a mutable member because readTitles is const in the interface.
    TerminalTabTitleReadResult readTitles() const override {
        ++reads;
        return result;
    }
    TerminalTabTitleReadResult result = TerminalTabTitleReadResult::read({{"/dev/ttys004", "deploy"}});
    mutable int reads = 0;
};

struct Store {
    std::map<std::string, SessionSnapshot> sessions;
    // Work waits here until run() is called, so a test chooses when the background and main steps
    // happen.
    std::vector<std::function<void()>> pool, main;
    std::vector<std::optional<std::string>> shown;
    std::shared_ptr<FakeProbe> probe = std::make_shared<FakeProbe>();

    Store() {
        SessionSnapshot card(kStart, TorvelClock([] { return kStart; }));
        card.termBundleId = "com.apple.Terminal";
        card.ttyPath = "/dev/ttys004";
        sessions.emplace("s1", card);
    }
    // The callbacks hold a pointer to this Store, so it must outlive the refresher and the work
    // that was queued. The probe is shared, which lets a test change its result between reads.
    std::unique_ptr<TerminalTabTitleRefresher> refresher() {
        TerminalTabTitleHost host;
        host.sessions = [this]() -> const std::map<std::string, SessionSnapshot>& { return sessions; };
        host.titlesChanged = [this](const TerminalTabTitleRoster& roster) { shown.push_back(roster.title("/dev/ttys004")); };
        host.runInBackground = [this](std::function<void()> work) { pool.push_back(std::move(work)); };
        host.onMainThread = [this](std::function<void()> work) { main.push_back(std::move(work)); };
        return std::make_unique<TerminalTabTitleRefresher>(host, probe, [] { return kStart; });
    }
    void run(std::vector<std::function<void()>>& queue) {
        // The queue is moved out before its steps run: a step may queue more work, which then
        // waits for the next run and does not disturb the loop.
        auto work = std::move(queue);
        queue.clear();
        for (auto& step : work) step();
    }
};

} // namespace

TEST(TerminalTabTitleRefresher, readsOffTheMainThreadOnlyOnceArmedAndShowsTheResult) {
    Store store;
    auto refresher = store.refresher();
    refresher->refreshTerminalTabTitlesIfNeeded(kStart);
    EXPECT_TRUE(store.pool.empty());

    refresher->arm();
    refresher->refreshTerminalTabTitlesIfNeeded(kStart);
    // A second call while the first read is still in flight must queue nothing.
    refresher->refreshTerminalTabTitlesIfNeeded(kStart);
    ASSERT_EQ(store.pool.size(), 1u);
    EXPECT_TRUE(refresher->schedule.terminalTabTitleFetchInFlight);
    store.run(store.pool);
    EXPECT_TRUE(store.shown.empty());   // taken in on the main thread only
    store.run(store.main);
    EXPECT_EQ(store.shown, (std::vector<std::optional<std::string>>{"deploy"}));
    EXPECT_FALSE(refresher->schedule.terminalTabTitleFetchInFlight);

    // Refused: no read again in this run.
    store.probe->result = TerminalTabTitleReadResult::automationRefused();
    // 31 seconds is past the thirty second limit, so this read does start and meets the refusal.
    refresher->refreshTerminalTabTitlesIfNeeded(addingSeconds(kStart, 31));
    store.run(store.pool);
    store.run(store.main);
    refresher->refreshTerminalTabTitlesIfNeeded(addingSeconds(kStart, 120));
    EXPECT_TRUE(store.pool.empty());
    // One read brought the title and one was refused; the call at 120 seconds, though long past
    // the limit, adds none.
    EXPECT_EQ(store.probe->reads, 2);
}

TEST(TerminalTabTitleRefresher, aReadThatOutlivesTheStoreEndsQuietly) {
    Store store;
    auto refresher = store.refresher();
    refresher->arm();
    refresher->refreshTerminalTabTitlesIfNeeded(kStart);
    store.run(store.pool);
    // The refresher goes away after the background read but before the main step, so the queued
    // step must find it gone and report no titles.
    refresher.reset();
    store.run(store.main);
    EXPECT_TRUE(store.shown.empty());
}
