/*
 * Checks a limiter that admits or refuses requests per turn, with one allowance for the requesting
 * view and another for its window. The first request installs a turn observer through the function
 * given to the constructor, and the callback it receives resets the counts. A window's views are
 * counted only once its free requests are used up, and the count is kept until the turn ends.
 */
#include "TorvelCore/List/DocumentRemarkFuse.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace torvel;

namespace {

// A fuse whose turn boundaries the test calls itself.
struct FuseWithTurns {
    int installs = 0;
    std::function<void()> endTurn;
    // The callback captures this, so a copied or moved FuseWithTurns would still write to the old
    // object. It also has to stay declared after the two members the callback uses, which are then
    // initialised first.
    DocumentRemarkFuse fuse{[this](std::function<void()> turnEnded) {
        ++installs;
        endTurn = std::move(turnEnded);
    }};
};

// Identities are plain numbers that merely have to differ; nothing is read through them.
constexpr DocumentRemarkFuse::Identity viewA = 0x1000;
constexpr DocumentRemarkFuse::Identity viewB = 0x2000;
constexpr DocumentRemarkFuse::Identity window = 0x9000;

// How many of `requests` requests of `view` the fuse admits.
int admitted(DocumentRemarkFuse& fuse, DocumentRemarkFuse::Identity view, std::optional<DocumentRemarkFuse::Identity> in,
             int requests, const DocumentRemarkFuse::ViewCount& count) {
    int passed = 0;
    for (int i = 0; i < requests; ++i) passed += fuse.admit(view, in, count) ? 1 : 0;
    return passed;
}

} // namespace

TEST(DocumentRemarkFuse, aWindowsBudgetGrowsWithItsViewsAboveTheFloor) {
    struct Case {
        int views;
        int budget;
    };
    // The expected values follow a quarter of the views, rounded down, minus 2, and never below 4.
    // So 27 views give 6 - 2 = 4, 28 give 7 - 2 = 5, and 100 give 25 - 2 = 23.
    const std::vector<Case> cases{{0, 4}, {23, 4}, {24, 4}, {27, 4}, {28, 5}, {40, 8}, {100, 23}, {1000, 248}};
    for (const Case& each : cases) {
        EXPECT_EQ(DocumentRemarkFuse::windowBudget(each.views), each.budget) << each.views << " views";
    }
}

TEST(DocumentRemarkFuse, aViewWithoutAWindowGetsSixteenRequestsPerTurn) {
    FuseWithTurns turns;
    EXPECT_EQ(turns.installs, 0) << "nothing is installed before the first request";
    // The view counter is an empty function here, which would throw if called, so this also shows
    // that a request without a window never counts views.
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(turns.fuse.admit(viewA, std::nullopt, nullptr)) << "request " << i + 1;
    EXPECT_FALSE(turns.fuse.admit(viewA, std::nullopt, nullptr)) << "the 17th";
    EXPECT_FALSE(turns.fuse.admit(viewA, std::nullopt, nullptr)) << "and every later one";
    EXPECT_TRUE(turns.fuse.admit(viewB, std::nullopt, nullptr)) << "another view counts on its own";
    ASSERT_EQ(turns.installs, 1);
    turns.endTurn();
    EXPECT_EQ(admitted(turns.fuse, viewA, std::nullopt, 20, nullptr), 16) << "a new turn starts from nothing";
    EXPECT_EQ(turns.installs, 1) << "the observer is installed once";
}

TEST(DocumentRemarkFuse, aWindowPassesFourRequestsFreeThenItsBudget) {
    struct Case {
        const char* name;
        int viewsInWindow;
        int requests;
        int admitted;
    };
    // One view per request, so only the window limits.
    const std::vector<Case> cases{
        {"four pass without a budget", 10, 4, 4},
        {"a small window's budget is four", 10, 8, 4},
        {"40 views give eight", 40, 12, 8},
        {"100 views give 23", 100, 40, 23},
    };
    for (const Case& each : cases) {
        FuseWithTurns turns;
        int counted = 0;
        const auto count = [&] {
            ++counted;
            return each.viewsInWindow;
        };
        int passed = 0;
        for (int i = 0; i < each.requests; ++i) {
            passed += turns.fuse.admit(static_cast<DocumentRemarkFuse::Identity>(0x100 + i), window, count) ? 1 : 0;
        }
        EXPECT_EQ(passed, each.admitted) << each.name;
        // The fifth request is the first to need the budget and so triggers the count. The four
        // free ones are part of the budget, not added to it: 40 views admit 8 in total, not 12.
        EXPECT_EQ(counted, each.requests > 4 ? 1 : 0) << each.name << ": the views are counted once per turn";
        if (each.requests > 4) {
            turns.endTurn();
            turns.fuse.admit(0x100, window, count);
            // One request above and four here make five in the new turn, just enough to force a
            // second count.
            for (int i = 0; i < 4; ++i) turns.fuse.admit(static_cast<DocumentRemarkFuse::Identity>(0x200 + i), window, count);
            EXPECT_EQ(counted, 2) << each.name << ": and again in the next turn";
        }
    }
}

TEST(DocumentRemarkFuse, requestsRefusedByTheirViewDoNotSpendTheWindowsBudget) {
    FuseWithTurns turns;
    const auto count = [] { return 10; };
    // A small window: four free, a budget of four.
    EXPECT_EQ(admitted(turns.fuse, viewA, window, 3, count), 3);
    turns.endTurn();
    EXPECT_EQ(admitted(turns.fuse, viewA, window, 30, count), 4) << "the window stops the view at its budget";
    turns.endTurn();
    // These requests name no window, so they use up the view's allowance of 16 and leave the
    // window's untouched.
    EXPECT_EQ(admitted(turns.fuse, viewA, std::nullopt, 16, count), 16);
    EXPECT_EQ(admitted(turns.fuse, viewA, window, 10, count), 0) << "past its 16 the view asks its window nothing";
    // If the ten refusals above had been charged to the window, viewB would get nothing here.
    EXPECT_EQ(admitted(turns.fuse, viewB, window, 10, count), 4) << "so the window still has its whole budget";
}
