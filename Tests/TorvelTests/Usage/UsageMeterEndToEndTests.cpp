#include "Torvel/Store/AppState.h"
#include "Torvel/Usage/AccountNameStore.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include "Support/EventLoop.h"
#include "Support/ProgramRun.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#if defined(TORVEL_BRIDGE_BINARY)

// Claude Code's status line through the real bridge, read by the real store's usage component
// over a temporary home. The meters are the store's state, which no file outside the app shows,
// so this runs in-process.
namespace torvel {
namespace {

using testing::runEventLoopUntil;

std::string secondsFromNow(std::int64_t seconds) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count() +
                          seconds);
}

class UsageMeterEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(environment.file("home/.claude/projects"));
        std::filesystem::create_directories(environment.file("config"));
        std::ofstream(environment.file("home/.claude.json"))
            << R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"u-1"}})";
        store.usage().usageNameStoreOverride = &names;
        // The default folder of the temporary home is the one Claude Code folder of this machine.
        store.usage().liveConfigDirs = [this] { return std::vector<std::string>{environment.file("home/.claude")}; };
        store.usage().codexSignals = [](TimePoint) { return std::vector<AccountUsageReader::DirSignals>{}; };
    }

    // Claude Code hands the bridge its status line: the five-hour window 42 % used, the week 7 %.
    void statusLine() const {
        std::map<std::string, std::string> bridgeEnvironment = environment.bridgeEnvironment();
        testing::ProgramRun bridge({TORVEL_BRIDGE_BINARY, "--statusline"}, bridgeEnvironment,
                                   environment.file("bridge.log"),
                                   R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":42,"resets_at":)" +
                                       secondsFromNow(3600) + R"(},"seven_day":{"used_percentage":7,"resets_at":)" +
                                       secondsFromNow(3 * 86400) + "}}}");
        ASSERT_TRUE(bridge.ends(10));
        EXPECT_EQ(bridge.exitStatus, 0);
    }

    testing::HookServerTestEnvironment environment;
    AccountNameStore names{environment.file("home")};
    AppState store;
};

TEST_F(UsageMeterEndToEnd, aStatusLineThroughTheBridgeGivesTheAccountOneMeter) {
    statusLine();
    store.refreshClaudeUsageIfStale();
    ASSERT_TRUE(runEventLoopUntil([&] { return !store.usage().accountMeters().empty(); }, 5));
    const std::vector<AccountMeter>& meters = store.usage().accountMeters();
    ASSERT_EQ(meters.size(), 1u);
    EXPECT_EQ(AccountUsageReader::label(meters.front(), EnglishPanelStrings()), "dev");
    EXPECT_EQ(meters.front().accountKey, "u-1");
    ASSERT_TRUE(meters.front().windows && meters.front().windows->fiveHour && meters.front().windows->sevenDay);
    EXPECT_EQ(meters.front().windows->fiveHour->usedPercentage, 42);
    EXPECT_EQ(meters.front().windows->sevenDay->usedPercentage, 7);
    EXPECT_EQ(store.usage().usageCandidates().size(), 1u);
}

} // namespace
} // namespace torvel

#endif
