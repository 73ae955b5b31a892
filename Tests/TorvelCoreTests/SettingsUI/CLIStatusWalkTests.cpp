/*
 * Tests the status walk, which asks a reader about each source in the background and publishes the
 * result on the main queue. Calls made while a walk runs join it instead of starting another. A
 * promise marks that a change is under way, so the result of an older walk is held back and its
 * callers wait for the promised one. A forced refresh keeps the promise by starting a newer walk,
 * and letting the promise go releases the waiters. Most tests drain both queues by hand, which
 * fixes the order of events.
 */
#include "TorvelCore/SettingsUI/CLIStatusWalk.h"

#include "TorvelCore/Support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace torvel;

namespace {

using StatusMap = CLIStatusWalk::StatusMap;

// The walk with its main queue and its background both drained by the test, over a reader whose
// answers the test sets between walks.
struct WalkFixture : ::testing::Test {
    ManualExecutor main;
    ManualExecutor background;
    // The launcher posts to the background queue declared above, so nothing is read until a test
    // drains that queue.
    CLIStatusWalk walk{main, [this](std::function<void()> work) { background.post(std::move(work)); }};
    std::string folder = std::filesystem::temp_directory_path() / ("torvel-walk-" + std::to_string(::getpid()));
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder + "/settings.json");
    bool codexInstalled = false;
    int reads = 0;
    int snapshotWrites = 0;
    // Counts writes to the snapshot key. Being declared last, the observation is destroyed before
    // the counter and the settings it uses.
    UserDefaults::Observation watching =
        defaults->observe(std::string(CLIStatusWalk::snapshotKey), [this](const auto&) { ++snapshotWrites; });

    ~WalkFixture() override { std::filesystem::remove_all(folder); }

    // The result lands in the caller's optional by reference, so that optional must outlive the
    // callback. An optional that is still empty means that the callback has not run.
    void refresh(bool force, std::optional<CLIStatusWalk::Promise> promised, std::optional<StatusMap>& into) {
        walk.refreshed(
            force, std::move(promised), defaults, [] { return std::vector<std::string>{"claude", "codex"}; },
            [this](const std::string& source) {
                ++reads;
                return source == "codex" ? codexInstalled : true;
            },
            [&into](StatusMap result) { into = std::move(result); });
    }
    // Runs what is queued on both sides until nothing is left.
    void settle() {
        // Work on one queue can post to the other, so a single round is not enough. The loop ends
        // when a round runs nothing on either side.
        while (main.drain() + background.drain() > 0) {
        }
    }
    // Claude reads as installed in every walk of this fixture, so only codex varies.
    StatusMap with(bool codex) const { return {{"claude", true}, {"codex", codex}}; }
};

} // namespace

TEST_F(WalkFixture, firstCallWalksPublishesAndStoresOnlyWhatChanged) {
    std::optional<StatusMap> first;
    refresh(false, std::nullopt, first);
    settle();
    EXPECT_EQ(first, with(false));
    EXPECT_EQ(walk.latest(), with(false));
    EXPECT_EQ(CLIStatusWalk::storedSnapshot(*defaults), with(false));
    EXPECT_EQ(snapshotWrites, 1);

    std::optional<StatusMap> again;
    refresh(false, std::nullopt, again);
    settle();
    EXPECT_EQ(again, with(false));
    EXPECT_EQ(snapshotWrites, 1) << "an unchanged walk writes nothing";
}

TEST_F(WalkFixture, callersWhileAWalkRunsShareIt) {
    std::optional<StatusMap> first;
    std::optional<StatusMap> joined;
    refresh(false, std::nullopt, first);
    // Only the main queue is drained, so the first walk still waits in the background when the
    // second call arrives.
    main.drain();
    refresh(false, std::nullopt, joined);
    settle();
    EXPECT_EQ(reads, 2) << "one walk over two sources";
    EXPECT_EQ(first, with(false));
    EXPECT_EQ(joined, with(false));
}

TEST_F(WalkFixture, aPromiseMadeDuringAWalkKeepsItsResultFromBeingPublished) {
    std::optional<StatusMap> before;
    std::optional<StatusMap> waiter;
    std::optional<StatusMap> forced;
    refresh(false, std::nullopt, before);
    // The user switches Codex on while walk 1 runs.
    CLIStatusWalk::Promise promise = walk.promise();
    // This caller arrives after the promise, so the answer of walk 1 would be out of date for it.
    refresh(false, std::nullopt, waiter);
    background.drain();  // walk 1 reads the files as they were
    codexInstalled = true;
    // Brings walk 1's finished result to the main side, where the newer promise keeps it from
    // being published.
    main.drain();
    EXPECT_FALSE(walk.latest().has_value()) << "walk 1 started before the change";
    EXPECT_FALSE(waiter.has_value()) << "the waiter waits for the promised walk";
    EXPECT_FALSE(before.has_value());

    refresh(true, promise, forced);
    settle();
    EXPECT_EQ(forced, with(true));
    EXPECT_EQ(waiter, with(true));
    EXPECT_EQ(before, with(true)) << "the stale walk's starter waits too";
    EXPECT_EQ(CLIStatusWalk::storedSnapshot(*defaults), with(true));
    // A single write shows that the stale result of walk 1 was not stored either.
    EXPECT_EQ(snapshotWrites, 1);
}

TEST_F(WalkFixture, twoForcedCallersOfOneOldWalkShareTheNewWalk) {
    std::optional<StatusMap> old;
    std::optional<StatusMap> first;
    std::optional<StatusMap> second;
    refresh(false, std::nullopt, old);
    // Both promises are made while the old walk is pending, so neither can be met by it, but one
    // later walk meets both.
    CLIStatusWalk::Promise one = walk.promise();
    CLIStatusWalk::Promise two = walk.promise();
    codexInstalled = true;
    refresh(true, one, first);
    refresh(true, two, second);
    settle();
    // Two sources in two walks make 4 reads; a separate walk for each forced caller would make 6.
    // The maps alone would not show the difference.
    EXPECT_EQ(reads, 4) << "the old walk and one new walk";
    EXPECT_EQ(first, with(true));
    EXPECT_EQ(second, with(true));
    EXPECT_EQ(old, with(true));
}

TEST_F(WalkFixture, aCallerFindingNoWalkStartsOneEvenWhileAPromiseIsOutstanding) {
    // Held until the test ends, so the promise is never kept or let go while the walk runs.
    CLIStatusWalk::Promise pending = walk.promise();
    std::optional<StatusMap> result;
    refresh(false, std::nullopt, result);
    settle();
    EXPECT_EQ(result, with(false));
    EXPECT_EQ(walk.latest(), with(false)) << "that walk started after the promise and publishes";
}

// The optionals live outside the inner block because the waiters are answered only after the
// promise in it has gone.
TEST_F(WalkFixture, aPromiseLetGoUnkeptReleasesItsWaiters) {
    std::optional<StatusMap> starter;
    std::optional<StatusMap> joiner;
    {
        refresh(false, std::nullopt, starter);
        CLIStatusWalk::Promise dropped = walk.promise();
        refresh(false, std::nullopt, joiner);
        settle();
        EXPECT_FALSE(starter.has_value());
        EXPECT_FALSE(joiner.has_value());
        EXPECT_EQ(main.pendingCount() + background.pendingCount(), 0u) << "the waiters wait without polling";
        // The copy and the original both end with this block, and their waiters must still be
        // released.
        const CLIStatusWalk::Promise copy = dropped;
    }
    settle();
    // Waiters get an empty map, not the older walk's findings, so a caller must take an empty
    // result as "not known".
    EXPECT_EQ(starter, StatusMap{}) << "nothing was published: the walk was older than the promise";
    EXPECT_EQ(joiner, StatusMap{});

    // A forced caller that made no promise of its own promises on entry.
    std::optional<StatusMap> waiter;
    std::optional<StatusMap> forced;
    refresh(false, std::nullopt, waiter);
    codexInstalled = true;
    // The walk already pending is too old for this call. Its starter is held back as well and gets
    // the new walk's answer.
    refresh(true, std::nullopt, forced);
    settle();
    EXPECT_EQ(forced, with(true));
    EXPECT_EQ(waiter, with(true));
}

TEST_F(WalkFixture, aSourceNamedTwiceKeepsItsLaterAnswer) {
    int asked = 0;
    std::optional<StatusMap> result;
    // The reader is asked for both entries and answers false, then true. The map has one key, so
    // the second answer replaces the first.
    walk.refreshed(
        false, std::nullopt, defaults, [] { return std::vector<std::string>{"custom", "custom"}; },
        [&](const std::string&) { return ++asked == 2; }, [&](StatusMap map) { result = std::move(map); });
    settle();
    EXPECT_EQ(result, (StatusMap{{"custom", true}}));
}

TEST(CLIStatusWalk, readsAStoredSnapshotWithAnyValueThatIsNotAFlagAsEmpty) {
    // The process id keeps test runs that overlap from sharing one file.
    const std::string path = std::filesystem::temp_directory_path() / ("torvel-walk-snapshot-" + std::to_string(::getpid()) + ".json");
    const auto defaults = UserDefaults::atFilePath(path);
    defaults->set(UserDefaults::Dictionary{{"claude", true}, {"codex", std::string("yes")}}, CLIStatusWalk::snapshotKey);
    EXPECT_TRUE(CLIStatusWalk::storedSnapshot(*defaults).empty());
    // A stored value that is not a dictionary at all also reads as empty.
    defaults->set(std::string("claude"), CLIStatusWalk::snapshotKey);
    EXPECT_TRUE(CLIStatusWalk::storedSnapshot(*defaults).empty());
    defaults->set(UserDefaults::Dictionary{{"claude", true}, {"codex", false}}, CLIStatusWalk::snapshotKey);
    EXPECT_EQ(CLIStatusWalk::storedSnapshot(*defaults), (StatusMap{{"claude", true}, {"codex", false}}));
    std::filesystem::remove(path);
}

TEST(CLIStatusWalk, theWalkBodyRunsOffTheCallersThread) {
    ManualExecutor main;
    std::vector<std::thread> workers;
    CLIStatusWalk walk(main, [&](std::function<void()> work) { workers.emplace_back(std::move(work)); });
    std::mutex lock;
    std::condition_variable opened;
    bool gateOpen = false;
    std::thread::id readOn;
    std::optional<StatusMap> result;
    // No settings are passed, and the result still reaches the callback.
    walk.refreshed(
        false, std::nullopt, nullptr, [] { return std::vector<std::string>{"codex"}; },
        [&](const std::string&) {
            // Only the test's own thread opens the gate, so this wait would never end if the body
            // ran there.
            std::unique_lock held(lock);
            opened.wait(held, [&] { return gateOpen; });
            readOn = std::this_thread::get_id();
            return true;
        },
        [&](StatusMap map) { result = std::move(map); });
    main.drain();
    EXPECT_FALSE(result.has_value()) << "the caller goes on while the reader is held";
    {
        // The flag changes under the lock, so the reader cannot check it and then sleep through
        // the notification.
        std::lock_guard held(lock);
        gateOpen = true;
    }
    opened.notify_all();
    // Joining first makes sure that the result has been posted before the main queue is drained
    // and that readOn is no longer being written.
    for (std::thread& worker : workers) worker.join();
    main.drain();
    EXPECT_EQ(result, (StatusMap{{"codex", true}}));
    EXPECT_NE(readOn, std::this_thread::get_id());
}
