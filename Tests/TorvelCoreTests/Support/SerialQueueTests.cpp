/*
 * Exercises a queue that runs its work one item at a time on a thread of its own. async adds work,
 * sync waits for a result behind the work already queued, and asyncAfter returns a handle that can
 * cancel delayed work. The tests also cover the end of a queue, where pending work runs and
 * delayed work is dropped, and work that throws. State touched on the queue is read here only
 * after a sync, a future or the destructor has made sure the work is done.
 */
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Log/RecordingLogSink.h"
#include "TorvelCore/Support/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace torvel;

namespace {

// Only bounds how long a failing test can hang; a passing one goes on as soon as its future is
// ready.
constexpr auto generousWait = std::chrono::seconds(10);

} // namespace

TEST(SerialQueue, runsWorkInOrderOnItsOwnThread) {
    SerialQueue queue("test-order");
    EXPECT_EQ(queue.label(), "es.mirelund.skerrow.test-order");

    std::vector<int> seen;   // touched only on the queue
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 1000; ++i) {
        // i is copied because the loop moves on before the work runs. The vectors can be taken by
        // reference, as the sync below waits for all of it.
        queue.async([&, i] {
            seen.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // This queues behind the 1000 items, so once it returns both vectors are complete and can be
    // read without a lock.
    const bool onQueue = queue.sync([&] { return queue.isCurrent(); });

    std::vector<int> expected(1000);
    for (int i = 0; i < 1000; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(seen, expected);
    ASSERT_FALSE(threads.empty());
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    for (const auto& id : threads) EXPECT_EQ(id, threads.front());
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, syncGivesResultsRunsInPlaceFromItsOwnWorkAndRethrows) {
    SerialQueue queue("test-sync");
    EXPECT_EQ(queue.sync([] { return std::string("answer"); }), "answer");

    // A sync issued by the queue's own work must not wait on itself.
    std::vector<std::string> order;
    queue.sync([&] {
        order.push_back("outer");
        const int inner = queue.sync([&] {
            order.push_back("inner");
            return 7;
        });
        order.push_back("after " + std::to_string(inner));
    });
    // The inner work ran in the middle of the outer one instead of queueing behind it, which would
    // have been a deadlock.
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "after 7"}));

    // The exception reaches the caller of sync, and the queue still takes work afterwards.
    EXPECT_THROW(queue.sync([]() -> int { throw std::runtime_error("refused"); }), std::runtime_error);
    EXPECT_EQ(queue.sync([] { return 1; }), 1);
}

TEST(SerialQueue, delayedWorkWaitsItsTimeAndCancelledWorkIsDropped) {
    SerialQueue queue("test-delay");
    const auto start = std::chrono::steady_clock::now();

    std::promise<std::vector<std::string>> finished;
    auto order = std::make_shared<std::vector<std::string>>();
    std::atomic<double> firstRanAfter{-1};
    auto captured = std::make_shared<int>(0);
    // Watches the value without owning it. After the reset below, the queued work holds the only
    // strong reference.
    std::weak_ptr<int> watch = captured;

    DelayedWork cancelled = queue.asyncAfter(0.05, [order, captured] { order->push_back("cancelled"); });
    captured.reset();
    // Posted before first but due after it, so the final order shows that the due time decides.
    // Its handle is thrown away at once, which does not cancel the work.
    queue.asyncAfter(0.15, [order, &finished] {
        order->push_back("later");
        finished.set_value(*order);
    });
    DelayedWork first = queue.asyncAfter(0.05, [order, &firstRanAfter, start] {
        firstRanAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        order->push_back("first");
    });
    cancelled.cancel();
    EXPECT_TRUE(watch.expired()) << "cancelling lets go of what the work captured";

    auto outcome = finished.get_future();
    ASSERT_EQ(outcome.wait_for(generousWait), std::future_status::ready);
    EXPECT_EQ(outcome.get(), (std::vector<std::string>{"first", "later"}));
    // The wait was 0.05 seconds; the check allows one millisecond less for timer rounding.
    EXPECT_GE(firstRanAfter.load(), 0.049);

    first.cancel();   // after it ran: no effect
    DelayedWork().cancel();
    EXPECT_EQ(queue.sync([order] { return order->size(); }), 2u);
}

TEST(SerialQueue, shutdownRunsPendingWorkAndDropsDelayedWork) {
    auto count = std::make_shared<std::atomic<int>>(0);
    auto delayedRan = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<std::atomic<bool>> delayedCapture = delayedRan;
    {
        SerialQueue queue("test-shutdown");
        // Keeps the queue busy, so the items below are most likely still pending when the
        // destructor starts.
        queue.async([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        for (int i = 0; i < 100; ++i) queue.async([count] { ++*count; });
        // Work added by pending work during shutdown still runs.
        queue.async([&queue, count] { queue.async([count] { *count += 1000; }); });
        // Due long after the block ends, so the destructor meets it still waiting and must not sit
        // out the minute.
        queue.asyncAfter(60, [delayedRan] { *delayedRan = true; });
    }
    // 100 single increments and the 1000 from the work added late.
    EXPECT_EQ(count->load(), 1100);
    EXPECT_FALSE(delayedRan->load());
    // Gives up the test's own reference, so only a leftover copy inside the queue could keep the
    // value alive.
    delayedRan.reset();
    EXPECT_TRUE(delayedCapture.expired()) << "dropped delayed work is released";
}

TEST(SerialQueue, destroyedByItsOwnWorkFinishesThatWorkAndThePendingRest) {
    // The shared holder lets a work item own the queue and destroy it from inside.
    auto queue = std::make_shared<std::unique_ptr<SerialQueue>>(std::make_unique<SerialQueue>("test-self"));
    std::promise<std::vector<std::string>> finished;
    auto order = std::make_shared<std::vector<std::string>>();

    // Valid only until the queue is destroyed, so every post through it comes before release is
    // set.
    SerialQueue& raw = **queue;
    // Hold the queue until both items are in, so the first cannot destroy it while we still post.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    raw.async([released] { released.wait(); });
    raw.async([queue, order] {
        // Runs the destructor on the queue's own thread, which cannot join itself. The rest of
        // this item and the one behind it must still run.
        queue->reset();
        order->push_back("destroyer finished");
    });
    raw.async([order, &finished] {
        order->push_back("pending ran");
        finished.set_value(*order);
    });
    release.set_value();

    // The queue is destroyed on another thread, so the promise is the only sign here that its work
    // has run.
    auto outcome = finished.get_future();
    ASSERT_EQ(outcome.wait_for(generousWait), std::future_status::ready);
    EXPECT_EQ(outcome.get(), (std::vector<std::string>{"destroyer finished", "pending ran"}));
}

TEST(SerialQueue, logsWorkThatThrowsAndGoesOn) {
    auto sink = std::make_shared<RecordingLogSink>();
    auto previous = Log::installSink(sink);
    {
        // The queue lives in a block of its own so that it is gone before the former sink is put
        // back; all it logs lands in the recording one.
        SerialQueue queue("test-throw");
        queue.async([] { throw std::runtime_error("disk gone"); });
        // Runs after the item that threw, which shows that the exception did not end the queue's
        // thread.
        EXPECT_EQ(queue.sync([] { return 5; }), 5);
    }
    Log::installSink(previous);

    const auto lines = sink->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::error);
    EXPECT_EQ(lines[0].category, "SerialQueue");
    EXPECT_NE(lines[0].message.find("es.mirelund.skerrow.test-throw"), std::string::npos);
    EXPECT_NE(lines[0].message.find("disk gone"), std::string::npos);
}
