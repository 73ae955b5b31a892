#include "TorvelCore/ClaudeWindow/SettingsClaudeWindowOwnershipMemo.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using testing::TemporarySettings;

// The owner record outlives the app in the settings, with the start time that tells a reused pid apart.
TEST(SettingsClaudeWindowOwnershipMemo, keepsThePidAndItsStartAndReleasesOnlyTheSameProcess) {
    TemporarySettings settings;
    SettingsClaudeWindowOwnershipMemo memo;
    EXPECT_EQ(memo.owned(), std::nullopt);
    const ProcessIdentity claude{4242, timePointFromSecondsSince1970(1'700'000'000)};
    memo.setOwned(claude);
    EXPECT_EQ(settings.defaults->integerForKey("claudeWindowTreeOwnerPid"), 4242);
    EXPECT_EQ(settings.defaults->integerForKey("claudeWindowTreeOwnerStart"), 1'700'000'000);
    EXPECT_EQ(SettingsClaudeWindowOwnershipMemo().owned(), claude) << "read back by a later run";

    memo.release(ProcessIdentity{4242, timePointFromSecondsSince1970(1'700'000'060)});
    EXPECT_EQ(memo.owned(), claude) << "another process with that pid releases nothing";
    memo.release(claude);
    EXPECT_EQ(memo.owned(), std::nullopt);
    EXPECT_FALSE(settings.defaults->objectForKey("claudeWindowTreeOwnerStart"));

    // A record of the pid alone, as an older run wrote it, names no start.
    settings.defaults->set("not a number", "claudeWindowTreeOwnerPid");
    EXPECT_EQ(memo.owned(), std::nullopt);
    settings.defaults->set(static_cast<std::int64_t>(77), "claudeWindowTreeOwnerPid");
    EXPECT_EQ(memo.owned(), (ProcessIdentity{77, std::nullopt}));
}

} // namespace
} // namespace torvel
