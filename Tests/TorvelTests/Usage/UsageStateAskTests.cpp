#include "Torvel/Usage/UsageState.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "TorvelTests/Usage/FakeUsageStateHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace torvel {
namespace {

using testing::FakeUsageStateHost;
using testing::TemporaryFolder;
using testing::runEventLoopUntil;

// Answers every ask with the outcome it holds, counting them.
struct RecordingClaudeAsk final : ClaudeUsageAsk {
    // Mutable because ask is const, and atomic because ask runs on another thread while the test
    // reads or resets the count.
    mutable std::atomic<int> asks{0};
    // While set, an ask waits: the test acts while it is in flight.
    std::atomic<bool> hold{false};
    UsageAskOutcome outcome = UsageAskOutcome::of(UsageAskOutcome::Kind::fresh);

    std::optional<std::string> resolvedExecutable() const override { return "/bin/claude"; }
    // The held loop does not look at the cancellation, so a test that sets hold must clear it
    // again or the ask never returns.
    ClaudeUsageAskResult ask(const ClaudeAskTarget&, const Cancellation&) const override {
        ++asks;
        while (hold.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return {outcome, "/bin/claude"};
    }
};

class UsageStateAsk : public ::testing::Test {
protected:
    TemporaryFolder folder{"usage-state-ask"};
    FakeUsageStateHost host;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.file("d.json"));
    AccountNameStore names{folder.path()};
    std::unique_ptr<UsageState> usage;
    std::shared_ptr<RecordingClaudeAsk> claude = std::make_shared<RecordingClaudeAsk>();
    std::string configDir;

    void SetUp() override {
        host.home = folder.path();
        configDir = folder.file(".claude-work");
        folder.write(".claude-work/.claude.json",
                     R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"u-1"}})");
        usage = std::make_unique<UsageState>(host, UsageSelectionStore{defaults});
        usage->sharesProcessState = false;
        usage->usageNameStoreOverride = &names;
        usage->claudeTrafficMachineOverride = ClaudeTrafficGate::MachineLayers{};
        // One Claude folder and no Codex signals: the count of asks can come from this folder
        // alone.
        usage->liveConfigDirs = [this] { return std::vector<std::string>{configDir}; };
        usage->codexSignals = [](TimePoint) { return std::vector<AccountUsageReader::DirSignals>{}; };
        usage->claudeUsageAskOverride = claude;
        usage->usageAskHomeDirOverride = folder.path();
    }

    // A full scan, its landing and whatever asks and refreshes follow it.
    void scanAndSettle() {
        usage->refreshClaudeUsageIfStale();
        // The three are checked together because one leads to the next; waiting for the scan alone
        // could return before its ask has begun.
        ASSERT_TRUE(runEventLoopUntil([&] {
            return !usage->refreshSchedule().scanInFlight() && !usage->refreshSchedule().limitsRefreshInFlight() &&
                   !usage->usageAskInFlight();
        }));
    }
};

TEST_F(UsageStateAsk, anIdleFolderIsAskedOnceWhileUsageShows) {
    scanAndSettle();
    EXPECT_EQ(claude->asks.load(), 1) << "both switches count as on while absent";
    // The book is keyed by config folder. An entry with no failures shows that the fresh answer
    // was accepted, not just that an ask was made.
    const auto history = usage->usageAskBook.history.find(configDir);
    ASSERT_NE(history, usage->usageAskBook.history.end());
    EXPECT_EQ(history->second.failures, 0);
    usage->askNextIdleEnvironmentIfDue();
    EXPECT_FALSE(usage->usageAskInFlight()) << "asked moments ago: not due";
}

TEST_F(UsageStateAsk, noAskWhileTheIslandIsClosedOrTheSwitchesAreOff) {
    struct Case {
        const char* name;
        bool collapsed;
        std::optional<bool> refreshIdle;
    };
    // Each case closes one gate and leaves the other open; nullopt leaves the idle switch absent,
    // which counts as on.
    for (const Case& c : std::vector<Case>{{"island closed", true, std::nullopt}, {"idle refresh off", false, false}}) {
        SCOPED_TRACE(c.name);
        // Builds a new UsageState for each case, so the schedule and ask history of the one before
        // cannot be the reason that no ask is made.
        SetUp();
        host.collapsed = c.collapsed;
        if (c.refreshIdle) defaults->set(*c.refreshIdle, "usageRefreshIdle");
        // The recorder is shared by all the rounds, so its count has to be cleared by hand.
        claude->asks = 0;
        scanAndSettle();
        EXPECT_EQ(claude->asks.load(), 0);
    }
}

TEST_F(UsageStateAsk, aRenewedGenerationDropsTheAnswerWhole) {
    claude->hold = true;
    // scanAndSettle would not do here: it waits for the ask to end, and the ask is held.
    usage->refreshClaudeUsageIfStale();
    ASSERT_TRUE(runEventLoopUntil([&] { return usage->usageAskInFlight(); }));
    // Renewed while the ask is in flight, so its answer arrives under a generation that is no
    // longer current.
    usage->renewUsageAskGeneration();
    claude->hold = false;
    ASSERT_TRUE(runEventLoopUntil([&] { return !usage->usageAskInFlight(); }));
    // Not even the attempt is recorded, so the folder does not count as asked.
    EXPECT_TRUE(usage->usageAskBook.history.empty());
}

} // namespace
} // namespace torvel
