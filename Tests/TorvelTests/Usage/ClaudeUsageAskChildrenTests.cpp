/*
 * Checks the register that tells whether a pid is one of our own asking children. A child is
 * registered with its start time, may later be marked as reaped, and is then matched against the
 * start time the pid has now, so that a reused pid is not taken for the child. A reaped child
 * still counts for a short while before it is forgotten.
 */
#include "Torvel/Usage/ClaudeUsageAskChildren.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

const TimePoint t0 = TimePoint(std::chrono::seconds(1'800'000'000));
// launched and other only need to differ: the first is the child's own start time, the second that
// of a different process holding the same pid.
const TimePoint launched = t0 - std::chrono::seconds(300);
const TimePoint other = t0 - std::chrono::seconds(5);

// A mismatch needs two known start times while the child is live, so a missing one counts in its
// favour. Once it is reaped without a recorded start, a process on the pid is taken for a
// stranger. The reaped grace period ends at exactly 120 seconds: 119 still counts, 120 does not.
TEST(ClaudeUsageAskChildren, aChildCountsWhileItsPidKeepsItsStartTime) {
    struct Case {
        const char* name;
        std::optional<TimePoint> recorded;
        // None means the child was never reaped, and the loop then skips reaped() altogether.
        std::optional<double> reapedSecondsAgo;
        std::optional<TimePoint> current;   // the pid's start time now; none: no such process
        bool expected;
    };
    const std::vector<Case> cases = {
        {"live, same start", launched, std::nullopt, launched, true},
        {"live, start unreadable now", launched, std::nullopt, std::nullopt, true},
        {"live, registered without a start", std::nullopt, std::nullopt, other, true},
        {"live, the pid reused", launched, std::nullopt, other, false},
        {"reaped 60 s ago, pid free", launched, 60, std::nullopt, true},
        {"reaped 60 s ago, same start", launched, 60, launched, true},
        {"reaped 60 s ago, pid reused", launched, 60, other, false},
        {"reaped 60 s ago without a start, pid taken", std::nullopt, 60, other, false},
        {"reaped 119 s ago", launched, 119, std::nullopt, true},
        {"reaped 120 s ago", launched, 120, std::nullopt, false},
    };
    for (const Case& item : cases) {
        ClaudeUsageAskChildren children;
        children.registerChild(71, item.recorded);
        if (item.reapedSecondsAgo) {
            children.reaped(71, t0 - std::chrono::milliseconds(static_cast<long>(*item.reapedSecondsAgo * 1000)));
        }
        int calls = 0;
        // The start time may be looked up once at most, so one answer has to settle the whole
        // decision.
        EXPECT_EQ(children.contains(71, t0,
                                    [&](std::int32_t pid) {
                                        ++calls;
                                        EXPECT_EQ(pid, 71);
                                        return item.current;
                                    }),
                  item.expected)
            << item.name;
        EXPECT_LE(calls, 1) << item.name;
        EXPECT_FALSE(children.contains(72, t0, [&](std::int32_t) { return item.current; })) << "never registered";
    }
}

TEST(ClaudeUsageAskChildren, livePidsListsTheUncollectedInOrderAndPruningForgetsOldChildren) {
    ClaudeUsageAskChildren children;
    // Registered out of order on purpose, so the sorted list below cannot come from insertion
    // order.
    for (const std::int32_t pid : {90, 12, 55, 31}) children.registerChild(pid, launched);
    children.reaped(55, t0 - std::chrono::seconds(200));
    children.reaped(31, t0 - std::chrono::seconds(10));
    // Collected at t0 itself, so if this pid had been recorded it would still be within the grace
    // period and contains() would find it.
    children.reaped(404, t0);
    EXPECT_EQ(children.livePids(), (std::vector<std::int32_t>{12, 90}));
    EXPECT_EQ(children.livePids(), (std::vector<std::int32_t>{12, 90})) << "reading removes nothing";

    const auto gone = [](std::int32_t) { return std::optional<TimePoint>(); };
    EXPECT_FALSE(children.contains(55, t0, gone)) << "collected too long ago";
    EXPECT_TRUE(children.contains(31, t0, gone));
    EXPECT_FALSE(children.contains(404, t0, gone)) << "reaping an unknown pid records nothing";

    // Registering again makes a collected pid live once more.
    children.registerChild(31, other);
    EXPECT_EQ(children.livePids(), (std::vector<std::int32_t>{12, 31, 90}));
    // The pid now carries launched, its first recorded start. The answer is false because
    // registering again replaced that with other.
    EXPECT_FALSE(children.contains(31, t0, [](std::int32_t) { return std::optional<TimePoint>(launched); }));
}

} // namespace
} // namespace torvel
