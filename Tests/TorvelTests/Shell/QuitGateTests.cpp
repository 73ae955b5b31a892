/*
 * Checks how QuitGate answers a quit request, with now, later or cancel, while every effect
 * outside it is recorded by a fake. shouldTerminate has the held commands denied and, if there
 * were some, waits for their replies under a time bound. A test plays the next event by calling
 * the stored repliesWritten or boundFires. Whichever comes first ends the wait, and the other must
 * then change nothing.
 */
#include "Torvel/Shell/QuitGate.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {
namespace {

// The gate's hooks over hand-driven fakes: the test decides when replies are written and when
// the bound runs out.
struct FakeHooks {
    std::vector<std::string> heldGateCommands;
    // One entry per call, even for an empty list, so its size counts how often the gate asked for
    // denials.
    std::vector<std::vector<std::string>> denials;
    // Stays unset until the gate waits for replies, which tells "never waited" apart from waiting
    // for an empty set.
    std::optional<std::set<std::string>> awaitedIds;
    std::function<void()> repliesWritten;
    bool answerAtOnce = false;
    std::optional<double> boundSeconds;
    std::function<void()> boundFires;
    // Disarming is only counted; boundFires stays callable, which lets a test fire the bound after
    // it was cancelled.
    int boundsCancelled = 0;
    int repliesToPlatform = 0;
    std::vector<std::string> lines;

    // The callbacks capture this object, so it must stay in place and outlive the gate. The tests
    // declare it first for that reason.
    QuitGate::Hooks hooks() {
        QuitGate::Hooks result;
        result.denyHeldGateCommands = [this] {
            denials.push_back(heldGateCommands);
            std::vector<std::string> denied = heldGateCommands;
            // Denied commands are no longer held, so another call would find only those added
            // since.
            heldGateCommands.clear();
            return denied;
        };
        result.whenRepliesWritten = [this](std::set<std::string> ids, std::function<void()> completion) {
            awaitedIds = ids;
            if (answerAtOnce) {
                // Runs the completion before shouldTerminate has returned, the case in which the
                // gate must answer with its return value.
                completion();
            } else {
                repliesWritten = std::move(completion);
            }
        };
        result.armBound = [this](double seconds, std::function<void()> fire) {
            boundSeconds = seconds;
            boundFires = std::move(fire);
            return std::function<void()>([this] { ++boundsCancelled; });
        };
        result.replyToAppKit = [this] { ++repliesToPlatform; };
        result.log = [this](const std::string& line) { lines.push_back(line); };
        return result;
    }
};

const std::string deniedTwo =
    "quit: denied 2 held gate command(s) reason=appQuit — terminating once their replies are written";

TEST(QuitGate, withNoHeldGateCommandsTerminatesAtOnceSilently) {
    FakeHooks fake;
    QuitGate gate(fake.hooks());
    EXPECT_EQ(gate.shouldTerminate(), QuitGate::TerminateReply::now);
    // The gate asks for denials even when nothing is held; the empty answer is what lets it quit
    // at once.
    EXPECT_EQ(fake.denials.size(), 1u);
    EXPECT_TRUE(fake.lines.empty());
    EXPECT_FALSE(fake.boundSeconds) << "no timer is armed";
    EXPECT_FALSE(fake.awaitedIds);
    EXPECT_FALSE(gate.isAwaitingReply());
}

TEST(QuitGate, waitsForTheDeniedRepliesThenTellsThePlatformAndDisarmsTheBound) {
    FakeHooks fake;
    fake.heldGateCommands = {"conn:1", "conn:2"};
    QuitGate gate(fake.hooks());

    EXPECT_EQ(gate.shouldTerminate(), QuitGate::TerminateReply::later);
    EXPECT_EQ(fake.awaitedIds, (std::set<std::string>{"conn:1", "conn:2"}));
    EXPECT_EQ(fake.boundSeconds, 2.0);
    EXPECT_EQ(fake.lines, std::vector<std::string>{deniedTwo});
    EXPECT_EQ(fake.repliesToPlatform, 0);
    EXPECT_TRUE(gate.isAwaitingReply());

    fake.repliesWritten();
    EXPECT_EQ(fake.repliesToPlatform, 1);
    EXPECT_EQ(fake.boundsCancelled, 1);
    EXPECT_EQ(fake.lines.back(), "quit: terminating after every denied reply was written reason=appQuit");
    EXPECT_FALSE(gate.isAwaitingReply());

    // The bound's late firing, had its timer not been disarmed, changes nothing.
    fake.boundFires();
    EXPECT_EQ(fake.repliesToPlatform, 1);
    // The denial line and the terminating line; the late bound adds no third.
    EXPECT_EQ(fake.lines.size(), 2u);
}

TEST(QuitGate, aReplyThatNeverComesEndsTheWaitWhenTheBoundRunsOut) {
    FakeHooks fake;
    fake.heldGateCommands = {"conn:7"};
    QuitGate gate(fake.hooks());
    ASSERT_EQ(gate.shouldTerminate(), QuitGate::TerminateReply::later);

    // The reply has not come, so the bound alone ends the wait and its log line names that cause.
    fake.boundFires();
    EXPECT_EQ(fake.repliesToPlatform, 1);
    EXPECT_EQ(fake.lines.back(), "quit: terminating after the 2 s bound ran out reason=appQuit");

    // The reply arriving after all does not end the app a second time.
    fake.repliesWritten();
    EXPECT_EQ(fake.repliesToPlatform, 1);
}

TEST(QuitGate, refusesASecondQuitWhileTheFirstWaitsAndStillCompletesTheFirst) {
    FakeHooks fake;
    fake.heldGateCommands = {"conn:1", "conn:2"};
    QuitGate gate(fake.hooks());
    ASSERT_EQ(gate.shouldTerminate(), QuitGate::TerminateReply::later);

    // A command that arrives after the first quit. It stays held, since the refused quit does not
    // call for denials.
    fake.heldGateCommands = {"conn:3"};
    EXPECT_EQ(gate.shouldTerminate(), QuitGate::TerminateReply::cancel);
    EXPECT_EQ(fake.lines.back(),
              "quit: refused a second quit while the first waits for its denied replies reason=appQuit");
    EXPECT_EQ(fake.denials.size(), 1u) << "a refused quit denies nothing";
    EXPECT_TRUE(gate.isAwaitingReply());

    // The first quit's completion must still work after the refusal and answer the platform
    // exactly once.
    fake.repliesWritten();
    EXPECT_EQ(fake.repliesToPlatform, 1);
}

TEST(QuitGate, repliesWrittenWhileDecidingTerminateNowWithoutALaterReply) {
    // Without a hook server the completion runs inside shouldTerminate.
    FakeHooks fake;
    fake.heldGateCommands = {"conn:1", "conn:2"};
    fake.answerAtOnce = true;
    QuitGate gate(fake.hooks());

    EXPECT_EQ(gate.shouldTerminate(), QuitGate::TerminateReply::now);
    EXPECT_EQ(fake.repliesToPlatform, 0) << "the answer is the return value";
    // The bound is disarmed on this path too, so no timer is left behind by a wait that was over
    // at once.
    EXPECT_EQ(fake.boundsCancelled, 1);
    EXPECT_EQ(fake.lines, (std::vector<std::string>{
                              deniedTwo, "quit: terminating after every denied reply was written reason=appQuit"}));
    EXPECT_FALSE(gate.isAwaitingReply());
}

TEST(QuitGate, aGateDestroyedWhileWaitingIgnoresItsLateEvents) {
    FakeHooks fake;
    fake.heldGateCommands = {"conn:1"};
    auto gate = std::make_unique<QuitGate>(fake.hooks());
    ASSERT_EQ(gate->shouldTerminate(), QuitGate::TerminateReply::later);
    // The fake still stores both callbacks after the gate is gone, so they must notice its end
    // before touching it. Both are fired, as either event can arrive late.
    gate.reset();
    fake.boundFires();
    fake.repliesWritten();
    EXPECT_EQ(fake.repliesToPlatform, 0);
}

} // namespace
} // namespace torvel
