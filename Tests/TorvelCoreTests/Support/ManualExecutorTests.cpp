/*
 * Drives an executor whose work runs only when the test asks for it. drain runs posted work, while
 * advance moves a virtual clock and runs the delayed work that falls due; both return how many
 * items ran. pendingCount covers posted and delayed work alike, and cancelling takes an item out
 * of it.
 */
#include "TorvelCore/Support/ManualExecutor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace torvel;

TEST(ManualExecutor, drainRunsPostedWorkInOrderIncludingWorkItPosts) {
    ManualExecutor executor;
    MainExecutor& main = executor;
    std::vector<std::string> order;
    main.post([&] { order.push_back("a"); });
    main.post([&] {
        order.push_back("b");
        main.post([&] { order.push_back("c"); });
    });
    EXPECT_TRUE(order.empty()) << "nothing runs before the test drains";
    EXPECT_EQ(executor.pendingCount(), 2u);

    // Two items were pending but three run: b posts c while drain is under way, and drain goes on
    // until nothing is left.
    EXPECT_EQ(executor.drain(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(executor.drain(), 0u);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST(ManualExecutor, advanceRunsDelayedWorkInDueOrderOnTheVirtualClock) {
    ManualExecutor executor;
    std::vector<std::string> order;
    const auto note = [&](const std::string& name) { order.push_back(name + "@" + std::to_string(executor.now())); };

    executor.postAfter(5, [&] {
        note("five");
        executor.postAfter(2, [&] { note("seven"); });   // due inside the same advance
        executor.post([&] { note("posted"); });
    });
    executor.postAfter(1, [&] { note("one"); });
    executor.postAfter(1, [&] { note("one-again"); });
    executor.postAfter(20, [&] { note("twenty"); });

    // drain leaves delayed work alone, since the clock has not moved.
    EXPECT_EQ(executor.drain(), 0u);
    EXPECT_EQ(executor.advance(0.5), 0u);
    // The clock reaches 1 only with this second half step. Items due at the same time run in the
    // order they were posted.
    EXPECT_EQ(executor.advance(0.5), 2u);
    // The clock goes from 1 to 11. Work sees its own due time as now: five at 5, what it posted
    // also at 5, and seven at 5 + 2 = 7. Only twenty is left.
    EXPECT_EQ(executor.advance(10), 3u);
    EXPECT_DOUBLE_EQ(executor.now(), 11.0);
    EXPECT_EQ(order, (std::vector<std::string>{"one@1.000000", "one-again@1.000000", "five@5.000000",
                                               "posted@5.000000", "seven@7.000000"}));
    EXPECT_EQ(executor.pendingCount(), 1u);
}

TEST(ManualExecutor, cancelledWorkNeverRunsAndLateOrOddRequestsAreHarmless) {
    ManualExecutor executor;
    int ran = 0;
    DelayedWork dropped = executor.postAfter(1, [&] { ran += 100; });
    dropped.cancel();
    EXPECT_EQ(executor.pendingCount(), 0u);
    EXPECT_EQ(executor.advance(2), 0u);

    DelayedWork done = executor.postAfter(1, [&] { ran += 1; });
    EXPECT_EQ(executor.advance(1), 1u);
    done.cancel();   // after it ran
    DelayedWork().cancel();

    // Waits that are no span at all are due at once.
    executor.postAfter(-3, [&] { ran += 10; });
    executor.postAfter(std::nan(""), [&] { ran += 10; });
    // A negative step still runs what is due but does not turn the clock back, so it stays at 2 +
    // 1 = 3. The sum is 1 + 10 + 10 = 21, without the cancelled 100.
    EXPECT_EQ(executor.advance(-1), 2u);
    EXPECT_EQ(ran, 21);
    EXPECT_DOUBLE_EQ(executor.now(), 3.0);
}

TEST(ManualExecutor, takesWorkFromOtherThreads) {
    ManualExecutor executor;
    int total = 0;   // touched only by drain, on this thread
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i) executor.post([&] { ++total; });
        });
    }
    // All posters must be done before the count is exact: 4 threads times 250 items.
    for (auto& poster : posters) poster.join();
    EXPECT_EQ(executor.pendingCount(), 1000u);
    EXPECT_EQ(executor.drain(), 1000u);
    EXPECT_EQ(total, 1000);
}
