/*
 * Follows a finished fold of account readings as landUsageFold takes it into UsageState. A landing
 * replaces the meters, seeds or carries over the ticked selection, posts notices about changed
 * logins, drops accounts that were forgotten or have gone, and notes which week each session was
 * seen in. Much of this compares one landing with the one before, so the order of the land calls
 * is the substance of most tests. A last test checks the file that a landing writes for the status
 * line bridge.
 */
#include "Torvel/Usage/UsageState.h"

#include "Support/EventLoop.h"
#include "Support/TemporaryFolder.h"
#include "Support/TemporaryHome.h"
#include "Support/TemporarySettings.h"
#include "TorvelCore/AccountUsage/Bridge/StatusLineUsageLine.h"
#include "TorvelCore/AccountUsage/Bridge/UsageBridgeConsent.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelTests/Usage/FakeUsageStateHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {
namespace {

using testing::FakeUsageStateHost;
using testing::TemporaryFolder;

const TimePoint t0 = timePointFromSecondsSince1970(1'800'000'000);

// The meter is read at t0, the fixture's starting time, and one folder serves as both its
// environment and its source.
AccountMeter claudeMeter(const std::string& uuid, const std::string& email, const std::string& dir) {
    AccountMeter meter;
    meter.accountKey = uuid;
    meter.email = email;
    meter.fetchedAt = t0;
    meter.environmentDirs = {dir};
    meter.sourceDirs = {dir};
    return meter;
}

// Says who is signed in to a folder at the time of the fold. It is separate from the meters: an
// account can have a meter from a folder that now belongs to somebody else.
AccountUsageReader::DirSignals claudeSignals(const std::string& dir, const std::string& uuid, const std::string& email) {
    AccountUsageReader::DirSignals signals;
    signals.dir = dir;
    signals.identity = AccountIdentity{email, uuid, std::nullopt, std::nullopt};
    signals.identityState = AccountUsageReader::ReadState::present;
    return signals;
}

// Selections hold these opaque ids, not account keys, so expectations must be built the same way.
std::string id(MeterProvider provider, const std::string& key) { return UsageSelectionStore::opaqueID(provider, key); }

class UsageStateFold : public ::testing::Test {
protected:
    // The notices are worded in the language stored in the app's settings: a private file, so
    // they are English whatever another test or run left in the home.
    testing::TemporarySettings settings;
    TemporaryFolder folder{"usage-state-fold"};
    FakeUsageStateHost host;
    std::unique_ptr<AccountNameStore> names = std::make_unique<AccountNameStore>(folder.path());
    std::unique_ptr<UsageState> usage;
    TimePoint clock = t0;

    void SetUp() override {
        host.home = folder.path();
        usage = std::make_unique<UsageState>(host, UsageSelectionStore{UserDefaults::atFilePath(folder.file("d.json"))});
        usage->sharesProcessState = false;
        usage->usageNameStoreOverride = names.get();
        // Both clocks read the fixture's member when called, so a test moves them together by
        // assigning clock.
        usage->usageRecordClock = [this] { return clock; };
        usage->limitsClock = [this] { return clock; };
    }

    // Lands a fold that has just meters, with no signals unless a test is about who is signed in.
    void land(std::vector<AccountMeter> meters, std::vector<AccountUsageReader::DirSignals> signals = {}) {
        AccountUsageReader::Fold fold;
        fold.meters = std::move(meters);
        usage->landUsageFold(fold, signals);
    }
};

TEST_F(UsageStateFold, theFirstFoldSeedsTheSelectionAndTicksFollowTheUser) {
    land({claudeMeter("u-1", "dev@corp.com", "/h/.claude")});
    EXPECT_EQ(usage->usageCandidates().size(), 1u);
    EXPECT_EQ(usage->usageSelection().orderedIDs, std::vector<std::string>{id(MeterProvider::claude, "u-1")});

    // Ids that match no candidate are ignored, for the ticks and for the main account alike.
    usage->setUsageAccount("not a candidate", true);
    usage->setUsageMain(std::string("not a candidate"));
    EXPECT_EQ(usage->usageSelection().orderedIDs.size(), 1u);
    EXPECT_FALSE(usage->usageSelection().mainID);

    usage->setUsageMain(id(MeterProvider::claude, "u-1"));
    EXPECT_EQ(usage->usageSelection().mainID, id(MeterProvider::claude, "u-1"));
    usage->setUsageMain(std::nullopt);
    EXPECT_FALSE(usage->usageSelection().mainID);
    EXPECT_EQ(usage->usageSelection().orderedIDs.size(), 1u) << "clearing the main account keeps the ticks";
}

TEST_F(UsageStateFold, aCodexTickCarriesFromItsHomesToItsAccountOnce) {
    AccountMeter codex;
    codex.accountKey = "codex-account:acct-1";
    codex.provider = MeterProvider::codex;
    codex.fetchedAt = t0;
    // One account used from two homes, which is what ties the two ticks below to it.
    codex.environmentDirs = {"/h/.codex", "/h/.codex2"};
    UsageSelection ticked = usage->usageSelection();
    // The ticks are made under the homes' paths, before any fold has told which account the homes
    // belong to.
    ticked.set(id(MeterProvider::codex, "/h/.codex"), true);
    ticked.set(id(MeterProvider::codex, "/h/.codex2"), true);
    usage->updateUsageSelection(ticked);
    // The meter lists both homes, so the two home ticks are replaced by one tick for the account
    // and no duplicate is left.
    land({codex});
    EXPECT_EQ(usage->usageSelection().orderedIDs, std::vector<std::string>{id(MeterProvider::codex, codex.accountKey)});
}

TEST_F(UsageStateFold, aFollowedLoginTicksTheNewAccountAndPostsANoticeUntilTheIslandCloses) {
    const std::string dir = folder.file(".claude2");
    // The first landing ticks u-1 and notes that it is the login of this folder; without it there
    // would be no change to follow.
    land({claudeMeter("u-1", "dev@corp.com", dir)}, {claudeSignals(dir, "u-1", "dev@corp.com")});
    ASSERT_EQ(usage->usageSelection().orderedIDs.size(), 1u);
    // The same folder is now signed in as u-2. Its account is ticked after u-1, which keeps its
    // place, because the user had ticked an account of this folder.
    land({claudeMeter("u-1", "dev@corp.com", dir), claudeMeter("u-2", "ops@corp.com", dir)},
         {claudeSignals(dir, "u-2", "ops@corp.com")});
    EXPECT_EQ(usage->usageSelection().orderedIDs,
              (std::vector<std::string>{id(MeterProvider::claude, "u-1"), id(MeterProvider::claude, "u-2")}));
    ASSERT_EQ(usage->usageLoginNotices().size(), 1u);
    EXPECT_EQ(usage->usageLoginNotices()[0], "Claude 2 changed account: now also showing ops.");

    // A close with no opening before it does not count as seen; the notice goes on the close that
    // follows an opening.
    usage->usageLoginNoticesSurfaceChanged(false);
    EXPECT_EQ(usage->usageLoginNotices().size(), 1u) << "not seen yet";
    usage->usageLoginNoticesSurfaceChanged(true);
    usage->usageLoginNoticesSurfaceChanged(false);
    EXPECT_TRUE(usage->usageLoginNotices().empty());
}

TEST_F(UsageStateFold, aTickedAccountThatLeftTheFoldIsUntickedAMinuteLater) {
    // An account without an address that no folder is signed in to any more: a former account,
    // left with its readings alone.
    const AccountMeter former = [] {
        AccountMeter meter = claudeMeter("u-1", "", "/h/.claude");
        meter.email.reset();
        meter.signedInNowhere = true;
        return meter;
    }();
    land({former, claudeMeter("u-2", "ops@corp.com", "/h/.claude")});
    usage->setUsageAccount(id(MeterProvider::claude, "u-1"), true);
    usage->setUsageMain(id(MeterProvider::claude, "u-1"));
    // A ticked former account is put on the watch list while it is still in the fold; the landings
    // below rely on that to notice it has gone.
    ASSERT_TRUE(usage->forgottenAccounts().watch.contains(id(MeterProvider::claude, "u-1")));

    // The account is missing for the first time. One fold without it may be a passing gap, so tick
    // and main account stay.
    land({claudeMeter("u-2", "ops@corp.com", "/h/.claude")});
    EXPECT_EQ(usage->usageSelection().mainID, id(MeterProvider::claude, "u-1")) << "the first landing waits";
    // The wait is measured on the test's clock: gone at t0 and still gone at t0 + 60 seconds. It
    // takes a second landing to act on it.
    clock = addingSeconds(t0, 60);
    land({claudeMeter("u-2", "ops@corp.com", "/h/.claude")});
    EXPECT_FALSE(usage->usageSelection().mainID);
    const auto& ticks = usage->usageSelection().orderedIDs;
    EXPECT_EQ(std::find(ticks.begin(), ticks.end(), id(MeterProvider::claude, "u-1")), ticks.end());
}

TEST_F(UsageStateFold, onlyAFormerAccountCanBeForgottenAndItsMeterGoesAtOnce) {
    AccountMeter former = claudeMeter("u-1", "old@corp.com", "/h/.claude");
    former.signedInNowhere = true;
    AccountMeter codex;
    codex.accountKey = "codex-account:acct-1";
    codex.provider = MeterProvider::codex;
    codex.fetchedAt = t0;
    land({former, claudeMeter("u-2", "ops@corp.com", "/h/.claude"), codex});
    // Neither of these two meters is marked signedInNowhere, so both requests are refused and the
    // three meters stay.
    usage->forgetUsageAccount(id(MeterProvider::claude, "u-2"));
    usage->forgetUsageAccount(id(MeterProvider::codex, codex.accountKey));
    EXPECT_EQ(usage->accountMeters().size(), 3u);
    // The meter leaves the list without a new fold, so three become two right away.
    usage->forgetUsageAccount(id(MeterProvider::claude, "u-1"));
    EXPECT_EQ(usage->accountMeters().size(), 2u);
    EXPECT_TRUE(usage->forgottenAccounts().entries.contains(id(MeterProvider::claude, "u-1")));
    // The fold still carries the former account's old reading. The entry made by forgetting
    // filters it out, otherwise it would return with each scan.
    land({former, claudeMeter("u-2", "ops@corp.com", "/h/.claude"), codex});
    EXPECT_EQ(usage->accountMeters().size(), 2u) << "a forgotten account that has not come back stays out";
}

TEST_F(UsageStateFold, weeksUnderTheFirstAccountAreKeptOnlyForSessionsThatNeverSwitched) {
    SessionSnapshot& card = host.claudeCard("s1", "");
    // First and latest are the same account, so the week seen in this fold can be put down to the
    // first account.
    card.accountFirst = SessionAccountObservation{"u-1", "", t0, "dev@corp.com"};
    card.accountLatest = card.accountFirst;
    AccountUsageReader::Fold fold;
    fold.sessionWeeks["s1"] = {"u-1", addingSeconds(t0, 86'400)};
    usage->landUsageFold(fold, {});
    EXPECT_EQ(usage->weeksUnderFirst().at("s1"), addingSeconds(t0, 86'400));

    card.accountLatest = SessionAccountObservation{"u-2", "", t0, "ops@corp.com"};
    // This reset is 30 seconds from the old one, 86,430 against 86,400. Such a small gap may be
    // the same week read twice, so it does not prove that the session moved to u-2.
    fold.sessionWeeks["s1"] = {"u-2", addingSeconds(t0, 86'430)};
    usage->landUsageFold(fold, {});
    EXPECT_EQ(usage->weeksUnderFirst().at("s1"), addingSeconds(t0, 86'400)) << "a switched session keeps its entry";
    EXPECT_EQ(usage->accountTagWords("s1"), std::nullopt) << "the new week could be the old one's";
    // Now the reset is three hours, 10,800 seconds, from the one kept for u-1. That is too far
    // apart to be the same week, so the tag may show u-2.
    fold.sessionWeeks["s1"] = {"u-2", addingSeconds(t0, 86'400 + 3 * 3'600.0)};
    usage->landUsageFold(fold, {});
    EXPECT_EQ(usage->accountTagWords("s1")->line(), "ops") << "a week of its own confirms the new account";

    // An entry lives as long as its card; without this the map would keep sessions that no longer
    // exist.
    host.cardMap.clear();
    usage->landUsageFold(fold, {});
    EXPECT_TRUE(usage->weeksUnderFirst().empty());
}

// The bridge fills the wording's placeholder in itself: the file keeps it, in the frame chosen.
TEST(UsageStateFoldStatusLine, aFoldWithTheBridgeOnWritesTheWordingWithItsPlaceholder) {
    testing::TemporaryHome home("usage-state-fold-home");
    std::filesystem::create_directories(home.path() + "/.torvel");
    FakeUsageStateHost host;
    host.home = home.path();
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::atFilePath(home.file("d.json"));
    AccountNameStore names(home.path());
    UsageState usage(host, UsageSelectionStore{defaults});
    usage.usageNameStoreOverride = &names;
    defaults->set(true, UsageBridgeConsent::enabledKey);
    const std::string path = StatusLineUsageLine::displayFilePath(home.path());
    // The two expected texts differ in "frame" alone, and "%@" stays unfilled in both. They are
    // compared byte by byte, so key order and spacing count too.
    for (const auto& [showsUsed, bytes] :
         {std::pair{false, R"({"five":"5h","frame":"left","leftFormat":"%@ left","schema":1,"week":"7d"})"},
          std::pair{true, R"({"five":"5h","frame":"used","leftFormat":"%@ left","schema":1,"week":"7d"})"}}) {
        defaults->set(showsUsed, "usageShowsUsed");
        // An empty fold is enough: the file follows the settings and not the readings.
        usage.landUsageFold(AccountUsageReader::Fold{}, {});
        EXPECT_EQ(FileContents::read(path), bytesOf(bytes)) << "shows used: " << showsUsed;
    }
}

} // namespace
} // namespace torvel
