// The Claude window observer's gate, polls and fail-safe hold, over the probe on an in-memory
// accessibility tree; inline unless a case needs the queue.
#include "Torvel/ClaudeApp/Window/ClaudeWindowObserver.h"

#include "Support/EventLoop.h"
#include "Support/FakeClaudeWindowAccessibility.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace torvel {
namespace {

using testing::FakeClaudeWindowAccessibility;
using testing::runEventLoopUntil;

const ProcessIdentity claude{4242, timePointFromSecondsSince1970(1'700'000'000)};
const TimePoint now = timePointFromSecondsSince1970(1'738'314'300);

class ObserverTest : public ::testing::Test {
protected:
    ObserverTest() {
        ax->claude = claude;
        ax->manualAccessibility = true;
        facts.sourceEnabled = true;
        facts.hasFreshChatCard = true;
    }

    ClaudeWindowObserver& observer(bool inlineMode = true) {
        if (!made) {
            probe = std::make_shared<ClaudeWindowProbe>(ClaudeWindowProbe::Limits{}, ax,
                                                        std::make_shared<InMemoryClaudeWindowOwnershipMemo>(),
                                                        [](const std::string&) {});
            ClaudeWindowObserver::Services services;
            services.appFacts = [this] { return facts; };
            services.deliver = [this](const ClaudeWindowReport& report) { delivered.push_back(report); };
            services.log = [this](const std::string& line) { log.push_back(line); };
            services.trustSeen = [this](bool trusted) { seen.push_back(trusted); };
            services.isTrusted = [this] {
                ++trustReads;
                return trusted;
            };
            made = std::make_unique<ClaudeWindowObserver>(
                probe, ax, inlineMode ? nullptr : std::make_unique<SerialQueue>("claude-window-test"), std::move(services));
        }
        return *made;
    }

    std::shared_ptr<FakeClaudeWindowAccessibility> ax = std::make_shared<FakeClaudeWindowAccessibility>();
    std::shared_ptr<ClaudeWindowProbe> probe;
    ClaudeWindowAppFacts facts;
    bool trusted = true;
    int trustReads = 0;
    std::vector<bool> seen;
    std::vector<ClaudeWindowReport> delivered;
    std::vector<std::string> log;
    std::unique_ptr<ClaudeWindowObserver> made;
};

TEST_F(ObserverTest, withNothingToWatchItAsksNothingAndAnOpenGateDispatchesOnePollAndPolls) {
    facts.hasFreshChatCard = false;
    observer().reconcile(now);
    EXPECT_EQ(trustReads, 0) << "no trust or process query while there is nothing to watch";
    EXPECT_TRUE(delivered.empty());

    facts.hasFreshChatCard = true;
    observer().reconcile(now);
    EXPECT_TRUE(observer().isPolling());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered.front(), ClaudeWindowReport::observed({}));
    EXPECT_EQ(seen, std::vector<bool>{true}) << "every trust reading reaches the hint";
    observer().reconcile(now);
    EXPECT_EQ(delivered.size(), 1u) << "while polling the timer drives the polls";
    observer().poll(now);
    EXPECT_EQ(delivered.size(), 2u);

    // Claude quits: one last poll gives the tree back and says the gate closed.
    ax->claude.reset();
    observer().reconcile(now);
    EXPECT_FALSE(observer().isPolling());
    EXPECT_EQ(delivered.back(), ClaudeWindowReport::closed());
}

TEST_F(ObserverTest, withoutTrustItLogsOnceAndNeverPolls) {
    trusted = false;
    for (int call = 0; call < 3; ++call) observer().reconcile(now);
    EXPECT_EQ(log, std::vector<std::string>{"claude window: accessibility not granted, window observation off"});
    EXPECT_TRUE(delivered.empty());
    EXPECT_FALSE(observer().isPolling());
}

TEST_F(ObserverTest, aTripHoldsUntilAnotherChatStartsAnswering) {
    facts.answeringChats = {"blamed"};
    observer().reconcile(now);
    probe->tripped = ClaudeWindowProbe::Trip::continuousFiring;
    probe->trippedConversation = "blamed";
    observer().poll(now);
    EXPECT_EQ(delivered.back(), ClaudeWindowReport::disabled()) << "the store still hears it";
    ASSERT_TRUE(observer().failSafe());
    EXPECT_EQ(observer().failSafe()->claudeProcess, claude);
    EXPECT_EQ(observer().failSafe()->blamed, "blamed");
    EXPECT_EQ(observer().failSafe()->answering, std::set<std::string>{"blamed"});
    EXPECT_FALSE(observer().isPolling());

    const std::size_t reports = delivered.size();
    facts.answeringChats = {};
    observer().reconcile(now);
    facts.answeringChats = {"blamed"};
    observer().reconcile(now);
    EXPECT_TRUE(observer().failSafe()) << "the blamed chat answering again changes nothing";
    EXPECT_EQ(delivered.size(), reports);

    facts.answeringChats = {"blamed", "another"};
    observer().reconcile(now);
    EXPECT_FALSE(observer().failSafe());
    EXPECT_TRUE(observer().isPolling()) << "re-armed, polling resumes on the same call";
    EXPECT_EQ(delivered.back(), ClaudeWindowReport::observed({}));
    EXPECT_FALSE(probe->tripped);
}

TEST_F(ObserverTest, aClosedReportDropsTheHoldAndAReportAfterShutdownIsNotDelivered) {
    observer().reconcile(now);
    probe->tripped = ClaudeWindowProbe::Trip::unresolved;
    observer().poll(now);
    ASSERT_TRUE(observer().failSafe());
    facts.sourceEnabled = false;
    observer().reconcile(now);
    EXPECT_FALSE(observer().failSafe()) << "the gate closed";

    observer().shutdown();
    observer().shutdown();
    const std::size_t reports = delivered.size();
    facts.sourceEnabled = true;
    observer().reconcile(now);
    observer().poll(now);
    EXPECT_EQ(delivered.size(), reports);
}

TEST_F(ObserverTest, onItsQueueATickThatFindsThePreviousPollOutIsSkippedAndShutdownWaitsForIt) {
    std::mutex lock;
    std::condition_variable released;
    bool holding = true;
    ax->onCall = [&] {
        std::unique_lock<std::mutex> guard(lock);
        released.wait(guard, [&] { return !holding; });
    };
    observer(false).reconcile(now);
    EXPECT_EQ(observer().pending(), 1);
    EXPECT_TRUE(observer().hasTimer());
    observer().poll(now);
    EXPECT_EQ(observer().pending(), 1) << "the tick is skipped";
    {
        const std::lock_guard<std::mutex> guard(lock);
        holding = false;
    }
    released.notify_all();
    ASSERT_TRUE(runEventLoopUntil([&] { return observer().pending() == 0; }));
    EXPECT_EQ(delivered.size(), 1u);
    observer().shutdown();
    EXPECT_FALSE(observer().hasTimer());
}

} // namespace
} // namespace torvel
