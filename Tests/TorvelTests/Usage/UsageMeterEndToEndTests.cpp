/*
 * Follows one usage figure from status line JSON to text on the screen. statusLineRead feeds the
 * bridge process and waits until the store holds a meter, island builds the view when first asked
 * for it, and shown picks visible items out of the view. Both tests begin with statusLineRead,
 * since without it the store has nothing to check or draw. The tests are compiled only where the
 * build names a bridge binary.
 */
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Panel/Island/FakeHoverParts.h"
#include "TorvelTests/Panel/Island/IslandViewHost.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Support/ProgramRun.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/Usage/AccountNameStore.h"
#include "Torvel/Usage/UsageState.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "TorvelCore/AccountUsage/Readers/AccountUsageReader.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/UsagePicker/UsageAccountBlock.h"
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#if defined(TORVEL_BRIDGE_BINARY)

// Claude Code's status line through the real bridge, read by the real store's usage component
// over a temporary home, and drawn by the real island view offscreen. The meters are the store's
// state and the rows the view's, which nothing outside the app shows, so this runs in-process.
namespace torvel {
namespace {

using namespace torvel::testing;

// Gives an absolute Unix time in whole seconds, as text to be spliced unquoted into JSON as a
// number. Counting from the current clock keeps the windows from having reset already when the
// test runs.
std::string secondsFromNow(std::int64_t seconds) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(WallClock::now().time_since_epoch()).count() +
                          seconds);
}

// The members are built before SetUp runs, so SetUp can already use the fixture's store and home.
class UsageMeterEndToEnd : public ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        SettingsManager::registerDefaults(*fixture.environment.settings);
        std::filesystem::create_directories(home() + "/.claude/projects");
        std::filesystem::create_directories(fixture.environment.file("config"));
        // The account the tests look for: "u-1" becomes the meter's key, and "dev", the part of
        // the address before the at sign, its label. The unnamed stream closes at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(home() + "/.claude.json")
            << R"({"oauthAccount":{"emailAddress":"dev@corp.com","accountUuid":"u-1"}})";
        store.usage().usageNameStoreOverride = &names;
        // The default folder of the temporary home is the one Claude Code folder of this machine.
        store.usage().liveConfigDirs = [this] { return std::vector<std::string>{home() + "/.claude"}; };
        // With no Codex signals, a meter can only come from Claude Code, which the check for
        // exactly one meter relies on.
        store.usage().codexSignals = [](TimePoint) { return std::vector<AccountUsageReader::DirSignals>{}; };
        store.usage().claudeTrafficMachineOverride = ClaudeTrafficGate::MachineLayers{};
        // No idle ask runs here: nothing of this machine's Claude Code is started.
        fixture.environment.settings->set(false, "usageRefreshIdle");
    }
    // The details center is shared by the whole process, so a drawer opened by one test would
    // otherwise still be open in the next.
    void TearDown() override { UsageDetailsCenter::shared().close(); }

    std::string home() const { return fixture.environment.file("home"); }

    // Claude Code hands the bridge its status line: the five-hour window 42 % used, the week 7 %;
    // then the store reads the home.
    void statusLineRead() {
        // The JSON is pieced together because the reset times are computed: one hour and three
        // days ahead. The 42 and 7 in it are the figures the tests look for later.
        ProgramRun bridge({TORVEL_BRIDGE_BINARY, "--statusline"}, fixture.environment.bridgeEnvironment(),
                          fixture.environment.file("bridge.log"),
                          R"({"session_id":"s1","rate_limits":{"five_hour":{"used_percentage":42,"resets_at":)" +
                              secondsFromNow(3600) + R"(},"seven_day":{"used_percentage":7,"resets_at":)" +
                              secondsFromNow(3 * 86400) + "}}}");
        // A failed ASSERT returns from this helper only, and the calling test goes on from there.
        // It also requires the helper to return void.
        ASSERT_TRUE(bridge.ends(10));
        EXPECT_EQ(bridge.exitStatus, 0);
        store.usage().refreshClaudeUsageIfStale();
        // A meter alone is not enough: a scan or limits refresh still in flight could replace the
        // readings while a test is looking at them.
        ASSERT_TRUE(runEventLoopUntil([&] {
            return !store.usage().accountMeters().empty() && !store.usage().refreshSchedule().scanInFlight() &&
                   !store.usage().refreshSchedule().limitsRefreshInFlight();
        }, 5));
    }

    // Builds the model and view on the first call and returns the same view afterwards. The model
    // comes first because the view is built on it, and its earlier declaration makes it outlive
    // the view.
    ViewHost& island() {
        if (!view) {
            NotchPanelModel::Parts parts = NotchPanelModel::productionParts(nullptr, nullptr);
            model = std::make_unique<NotchPanelModel>(islandInputs(fixture.appState()), std::move(parts));
            view = islandView(*fixture.appStateObject(), *model, QSize(620, 400));
        }
        return *view;
    }

    // The first visible one of `items` inside `under` (anywhere when none is given).
    static QQuickItem* shown(const std::vector<QQuickItem*>& items, QQuickItem* under = nullptr) {
        for (QQuickItem* item : items) {
            bool inside = under == nullptr;
            // Climbs from the item itself through its visual parents, so an item counts as being
            // inside itself. Without `under`, inside is already true and the climb is skipped.
            for (QQuickItem* up = item; up && !inside; up = up->parentItem()) inside = up == under;
            // isVisible also takes the parents into account, so an item in a hidden container is
            // passed over.
            if (inside && item->isVisible()) return item;
        }
        return nullptr;
    }

    // Declared first because store and names are both initialised from it.
    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AccountNameStore names{fixture.environment.file("home")};
    std::unique_ptr<NotchPanelModel> model;
    std::unique_ptr<ViewHost> view;
};

TEST_F(UsageMeterEndToEnd, aStatusLineThroughTheBridgeGivesTheAccountOneMeter) {
    statusLineRead();
    const std::vector<AccountMeter>& meters = store.usage().accountMeters();
    ASSERT_EQ(meters.size(), 1u);
    EXPECT_EQ(AccountUsageReader::label(meters.front(), EnglishPanelStrings()), "dev");
    EXPECT_EQ(meters.front().accountKey, "u-1");
    // Asserted, not just expected, because the next lines dereference each of these.
    ASSERT_TRUE(meters.front().windows && meters.front().windows->fiveHour && meters.front().windows->sevenDay);
    EXPECT_EQ(meters.front().windows->fiveHour->usedPercentage, 42);
    EXPECT_EQ(meters.front().windows->sevenDay->usedPercentage, 7);
    EXPECT_EQ(store.usage().usageCandidates().size(), 1u);
}

TEST_F(UsageMeterEndToEnd, theOpenIslandsRowShowsWhatIsLeftAndItsDrawerWhatIsUsedWhenAskedTo) {
    statusLineRead();
    fixture.addCard("s1").status = AgentActivity::working;
    store.refreshDerivedState(fixture.now);
    // Creates the view before the surface changes, so the open view goes through the switch to the
    // session list; the half second after it lets that settle.
    island();
    store.setSurface(IslandSurface::sessionList());
    runEventLoopFor(0.5);

    // The ID is computed from the provider and account key, so the block can be looked up by its
    // exact name, which also holds the window kind.
    const std::string account = UsageSelectionStore::opaqueID(MeterProvider::claude, "u-1");
    QQuickItem* row = shown(island().items("usageFooterEntry"));
    // Asserted before use: a null row passed on as `under` would let the next search match
    // anywhere in the view.
    ASSERT_TRUE(row) << "the selected account's row in the footer";
    QQuickItem* name = shown(island().items("usageRowName"), row);
    ASSERT_TRUE(name);
    EXPECT_EQ(textOf(name), QStringLiteral("dev"));
    EXPECT_FALSE(shown(island().items("usage-details-drawer"))) << "no drawer before the click";
    QQuickItem* block = shown(island().items(UsageAccountBlock::identifier(account, UsageWindowKind::fiveHour).c_str()), row);
    ASSERT_TRUE(block);
    QQuickItem* ring = shown(island().items("usageRingNumber"), block);
    ASSERT_TRUE(ring);
    // By default the ring shows what is left: 100 less the 42 the bridge was given is 58.
    EXPECT_EQ(textOf(ring), QStringLiteral("58%"));

    island().click(block);
    runEventLoopFor(0.2);
    QQuickItem* drawer = shown(island().items("usage-details-drawer"));
    ASSERT_TRUE(drawer) << "a click on the five-hour block opens its drawer";
    QQuickItem* figure = shown(island().items("usageDetailsFigure"), drawer);
    ASSERT_TRUE(figure);
    EXPECT_EQ(textOf(figure), QStringLiteral("58%"));

    // One setting has to turn both the open drawer and the footer ring from 58% left to 42% used,
    // without a new reading or click.
    fixture.environment.settings->set(true, "usageShowsUsed");
    runEventLoopFor(0.2);
    // Looked up again, so the check does not depend on the earlier items surviving the change.
    figure = shown(island().items("usageDetailsFigure"));
    ASSERT_TRUE(figure);
    EXPECT_EQ(textOf(figure), QStringLiteral("42%"));
    ring = shown(island().items("usageRingNumber"), shown(island().items("usageFooterEntry")));
    ASSERT_TRUE(ring);
    EXPECT_EQ(textOf(ring), QStringLiteral("42%"));
    island().grab(QStringLiteral("UsageMeterEndToEnd-drawer-used"));
}

} // namespace
} // namespace torvel

#endif
