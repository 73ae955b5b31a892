/*
 * Checks when a set of account meters turns into the first saved selection. Meters go in through
 * setAccountMeters, which also tries to make the pick; initializeUsageSelectionIfNeeded tries it
 * again on demand. The pick depends on the showUsageStats setting, on how recent the readings are
 * and on whether a choice was made before. The fixture keeps hold of the settings so a test can
 * change them and read the saved selection back.
 */
#include "Torvel/Usage/UsageState.h"

#include "Support/TemporaryFolder.h"
#include "TorvelTests/Usage/FakeUsageStateHost.h"

#include <gtest/gtest.h>

#include <chrono>

namespace torvel {
namespace {

using namespace std::chrono_literals;
using testing::FakeUsageStateHost;
using testing::TemporaryFolder;

const TimePoint t0 = timePointFromSecondsSince1970(1'800'000'000);

// Two Claude accounts read `age` ago; the second is the more pressed, so it is the first pick.
std::vector<AccountMeter> readAccounts(std::chrono::seconds age) {
    // The first window is left out, so the pressure of an account rests on the second one alone:
    // 20 for "a" against 70 for "b".
    const auto meter = [&](const std::string& key, std::int64_t week) {
        AccountMeter meter;
        meter.accountKey = key;
        meter.fetchedAt = t0 - age;
        meter.windows = RateWindows{std::nullopt, RateWindow{week, t0 + 3600s, 10080}};
        return meter;
    };
    return {meter("a", 20), meter("b", 70)};
}

const std::string idA = UsageSelectionStore::opaqueID(MeterProvider::claude, "a");
const std::string idB = UsageSelectionStore::opaqueID(MeterProvider::claude, "b");

class UsageStateAccounts : public ::testing::Test {
protected:
    TemporaryFolder folder{"usage-state-accounts"};
    FakeUsageStateHost host;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(folder.file("d.json"));
    std::unique_ptr<UsageState> usage;
    int selectionChanges = 0;

    void SetUp() override {
        host.home = folder.path();
        usage = std::make_unique<UsageState>(host, UsageSelectionStore{defaults});
        usage->sharesProcessState = false;
        // The clock stands at t0, so the age given to readAccounts is exactly the age UsageState
        // sees.
        usage->limitsClock = [] { return t0; };
        QObject::connect(usage.get(), &UsageState::usageSelectionChanged, [this] { ++selectionChanges; });
    }
};

TEST_F(UsageStateAccounts, newMetersMakeTheFirstPickOnlyWhileUsageIsShown) {
    // Must be set before the meters arrive, since their arrival is enough to make the pick.
    defaults->set(false, "showUsageStats");
    usage->setAccountMeters(readAccounts(60s));
    ASSERT_EQ(usage->usageCandidates().size(), 2u);
    EXPECT_FALSE(usage->usageSelection().initialized) << "usage switched off: no pick";
    usage->initializeUsageSelectionIfNeeded(t0);
    EXPECT_FALSE(usage->usageSelection().initialized);

    defaults->removeObject("showUsageStats");
    usage->initializeUsageSelectionIfNeeded(t0);
    EXPECT_EQ(usage->usageSelection().orderedIDs, std::vector<std::string>{idB}) << "the unset setting reads as on";
    EXPECT_TRUE(usage->usageSelection().initialized);
    // A second store over the same settings reads what was written, not what usage holds in
    // memory.
    EXPECT_EQ(UsageSelectionStore{defaults}.load(), usage->usageSelection()) << "the pick is saved";
    EXPECT_EQ(selectionChanges, 1);
    // Both ways to the first pick are tried again; with a selection already made, neither may
    // replace or announce it.
    usage->initializeUsageSelectionIfNeeded(t0);
    usage->setAccountMeters(readAccounts(60s));
    EXPECT_EQ(selectionChanges, 1) << "an unchanged selection announces nothing";
}

TEST_F(UsageStateAccounts, oldMetersWaitForARecentOneAndAMadeChoiceStands) {
    usage->setAccountMeters(readAccounts(3600s));
    EXPECT_FALSE(usage->usageSelection().initialized) << "readings an hour old are not recent";
    usage->setAccountMeters(readAccounts(60s));
    EXPECT_EQ(usage->usageSelection().orderedIDs, std::vector<std::string>{idB});

    // An empty selection marked as initialized is a user's choice to show nothing. If emptiness
    // alone counted as "not yet chosen", the next meters would tick an account again.
    usage->updateUsageSelection(UsageSelection::make(true, {}, std::nullopt));
    usage->setAccountMeters(readAccounts(30s));
    EXPECT_TRUE(usage->usageSelection().initialized);
    EXPECT_TRUE(usage->usageSelection().orderedIDs.empty()) << "a made choice that shows nothing stands";
}

} // namespace
} // namespace torvel
