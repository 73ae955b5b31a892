/*
 * Drives a text model that blurs the old text, waits for a pause, then swaps in the new text and
 * sharpens. Most tests replace the model's schedule with a queue, so they decide when a pause ends
 * and can inspect the state in between. The last one keeps the default schedule and waits on the
 * real event loop.
 */
#include "Support/EventLoop.h"
#include "Torvel/Chrome/MorphTextModel.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Holds the model's pauses until the test lets them run, oldest first.
struct PausedSwaps {
    // The returned callback keeps a pointer to this object, so it must outlive the model's use of
    // it. The tests declare it before the model, which destroys it afterwards.
    MorphTextModel::Schedule schedule() {
        return [this](double delay, std::function<void()> work) {
            delays.push_back(delay);
            pending.push_back(std::move(work));
        };
    }
    // The queue is emptied before anything runs, so work that schedules another pause appends to a
    // fresh list instead of the one being looped over, and waits for the next call.
    void runAll() {
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& work : due) work();
    }

    std::vector<double> delays;
    std::vector<std::function<void()>> pending;
};

} // namespace

TEST(MorphTextModel, blursOutSwapsAfterThePauseAndSharpensAgain) {
    PausedSwaps swaps;
    MorphTextModel text("Reading files");
    text.schedule = swaps.schedule();
    EXPECT_EQ(text.displayed(), "Reading files");
    EXPECT_EQ(text.blur(), 0);

    text.setText("Editing main.cpp");
    EXPECT_EQ(text.generation(), 1u);
    EXPECT_EQ(text.displayed(), "Reading files") << "the old text blurs out first";
    EXPECT_EQ(text.blur(), 1);
    EXPECT_EQ(text.blurDuration(), MorphTextModel::blurInDuration);
    EXPECT_EQ(swaps.delays, std::vector<double>{MorphTextModel::swapPause});

    swaps.runAll();
    EXPECT_EQ(text.displayed(), "Editing main.cpp");
    EXPECT_EQ(text.blur(), 0);
    EXPECT_EQ(text.blurDuration(), MorphTextModel::blurOutDuration);
    EXPECT_DOUBLE_EQ(MorphTextModel::opacity(1), 0.85);
    EXPECT_DOUBLE_EQ(MorphTextModel::blurRadius(1), 4);
}

// Both pauses stay queued, as a schedule has no way to cancel. Each swap must therefore check on
// running whether it is still the latest.
TEST(MorphTextModel, onlyTheLatestOfQuickChangesSwaps) {
    PausedSwaps swaps;
    MorphTextModel text("a");
    text.schedule = swaps.schedule();
    std::vector<std::string> shown;
    QObject::connect(&text, &MorphTextModel::displayedChanged, [&] { shown.push_back(text.displayed()); });

    text.setText("b");
    text.setText("c");  // 30 ms later, before b's swap
    EXPECT_EQ(text.generation(), 2u);
    ASSERT_EQ(swaps.pending.size(), 2u);
    swaps.pending[0]();  // b's task finds a newer token
    EXPECT_EQ(text.displayed(), "a");
    EXPECT_EQ(text.blur(), 1) << "the blur stays up until the later swap";
    swaps.pending[1]();
    EXPECT_EQ(text.displayed(), "c");
    EXPECT_EQ(text.blur(), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"c"}) << "b never reached the screen";
}

// The counter stays at 1, the value it had when b's swap was queued, so comparing counters alone
// could not tell that this swap is out of date.
TEST(MorphTextModel, aChangeBackToTheDrawnTextRetiresThePendingSwapWithoutAdvancingTheCounter) {
    PausedSwaps swaps;
    MorphTextModel text("a");
    text.schedule = swaps.schedule();
    text.setText("b");
    text.setText("a");
    EXPECT_EQ(text.generation(), 1u);
    EXPECT_EQ(text.blur(), 0);
    swaps.runAll();
    EXPECT_EQ(text.displayed(), "a") << "the retired swap must not put b on screen";
    EXPECT_EQ(text.text(), "a");
}

TEST(MorphTextModel, reducedMotionSwapsAtOnceWithoutBlur) {
    PausedSwaps swaps;
    MorphTextModel text("a");
    text.schedule = swaps.schedule();
    text.setReduceMotion(true);
    text.setText("b");
    EXPECT_EQ(text.displayed(), "b");
    EXPECT_EQ(text.blur(), 0);
    EXPECT_EQ(text.blurDuration(), 0);
    EXPECT_TRUE(swaps.pending.empty());
    EXPECT_EQ(text.generation(), 1u);
}

TEST(MorphTextModel, theDefaultPauseRunsOnTheEventLoop) {
    MorphTextModel text("a");
    // Set and read through Qt's property system, which also covers the names that QML bindings
    // use.
    text.setProperty("text", QString("b"));
    EXPECT_EQ(text.property("displayed").toString(), QString("a"));
    EXPECT_TRUE(torvel::testing::runEventLoopUntil([&] { return text.displayed() == "b"; }, 10));
}
