#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/EventLoop.h"
#include "Support/FakeSessionPowerSignals.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Panel/Window/FakePanelPlatform.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Panel/Window/KeyablePanel.h"
#include "Torvel/Panel/Window/NotchHostingView.h"
#include "Torvel/Panel/Window/PanelWindowController.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"

#include "Torvel/Usage/UsageState.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::FakePanelPlatform;
using testing::fakeScreen;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// The real panel window and its views, open on a 1440 × 900 screen: whatever the open panel
// draws must stand inside the window the height budget sized, its rounded foot included.
class PanelWindowHeight : public ::testing::Test {
protected:
    void SetUp() override {
        platform->screenList = {fakeScreen(1, 0)};
        SettingsManager::registerDefaults(*settings());
        settings()->set(false, "hideWhenNoSession");
        store.usage().liveConfigDirs = [] { return std::vector<std::string>{}; };
        store.usage().codexSignals = [](TimePoint) { return std::vector<AccountUsageReader::DirSignals>{}; };
        store.usage().claudeTrafficMachineOverride = ClaudeTrafficGate::MachineLayers{};
    }
    void TearDown() override { UsageDetailsCenter::shared().close(); }

    std::shared_ptr<UserDefaults> settings() const { return fixture.environment.settings; }

    KeyablePanel& openPanel() {
        if (!controller) {
            controller = std::make_unique<PanelWindowController>(appState, testing::fakePanelEnvironment(platform, gate));
            controller->showPanel();
        }
        store.setSurface(IslandSurface::sessionList());
        settleNewHeight();
        return *controller->panel();
    }

    // The layout loop runs through the views' reports, the budget and the window's new frame, each
    // in a later turn and the window's last: a change of the panel's height shows in the drawn
    // height first, and the window then holds it.
    void settleNewHeight() {
        const double before = drawnHeight();
        EXPECT_TRUE(runEventLoopUntil(
            [&] { return drawnHeight() != before && drawnHeight() <= controller->panel()->height() + 0.5; }, 10))
            << "drawn " << drawnHeight() << " from " << before << ", the window " << controller->panel()->height();
    }

    QQuickItem* item(const char* name) const {
        return controller->hostingView()->rootItem()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }

    // The island's drawn height: the band of the top bar and the open panel under it.
    double drawnHeight() const { return item("island")->height(); }

    void work(const std::string& id) {
        fixture.addCard(id).status = AgentActivity::working;
        store.refreshDerivedState(fixture.now);
    }
    // An asking card as the plate draws it: its approval rows, the summary and the prompt it asked in.
    void ask(const std::string& id, const std::string& command) {
        fixture.addCard(id).lastUserPrompt = "Clean the build and package a release";
        store.handlePermissionRequest(AppStateTestStore::event("PermissionRequest",
                                                               {{"session_id", id},
                                                                {"tool_name", "Bash"},
                                                                {"tool_input", {{"command", command}, {"description", "Run it"}}}}),
                                      "conn:" + id, fixture.slot(id));
        store.refreshDerivedState(fixture.now);
    }
    void readUsage() {
        AccountMeter meter;
        meter.accountKey = "uuid-ann";
        meter.email = "ann@x.io";
        const TimePoint wall = WallClock::now();
        meter.windows = RateWindows{RateWindow{30, wall + std::chrono::hours(2), 300},
                                    RateWindow{85, wall + std::chrono::hours(49), 10080}};
        meter.fetchedAt = wall - std::chrono::minutes(1);
        store.usage().setAccountMeters({meter});
        store.usage().updateUsageSelection(UsageSelection::make(
            true, {UsageSelectionStore::opaqueID(MeterProvider::claude, "uuid-ann")}, std::nullopt));
    }

    // Every state below is drawn whole: nothing runs past the window's foot.
    void expectHeld(KeyablePanel& panel, const char* state) {
        EXPECT_LE(drawnHeight(), panel.height() + 0.5)
            << state << ": the window is " << panel.height() << " high, the panel drawn " << drawnHeight();
        panel.grabWindow().save(QDir(testing::artefactFolder())
                                    .filePath(QStringLiteral("PanelWindowHeight-") + QString::fromLatin1(state) + ".png"));
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::shared_ptr<FakePanelPlatform> platform = std::make_shared<FakePanelPlatform>();
    std::shared_ptr<testing::FakeSessionPowerSignals> power = std::make_shared<testing::FakeSessionPowerSignals>();
    MascotAnimationGate gate{MascotAnimationGate::Host{.power = power, .reduceMotionNow = {}, .followReduceMotion = {}}};
    std::unique_ptr<PanelWindowController> controller;
};

TEST_F(PanelWindowHeight, theWindowHoldsThePlateTheCardsTheFooterRowsAndTheOpenDrawer) {
    work("w1");
    work("w2");
    work("w3");
    ask("a1", "rm -rf dist && make release");
    ask("a2", "git clean -fdx scripts/");
    KeyablePanel& panel = openPanel();
    expectHeld(panel, "plate");

    readUsage();
    settleNewHeight();
    expectHeld(panel, "plate-usage");

    UsageDetailsCenter::shared().toggle(UsageDetailsKey{UsageSelectionStore::opaqueID(MeterProvider::claude, "uuid-ann"),
                                                        UsageWindowKind::fiveHour});
    settleNewHeight();
    expectHeld(panel, "plate-usage-drawer");

    // The asks answered, the cards and the footer alone.
    while (!store.permissionQueue().empty()) store.approvePermission(false, store.permissionQueue().front().promptId);
    store.refreshDerivedState(fixture.now);
    // The panel keeps its height here, so no change marks the loop's end: it is given its time.
    runEventLoopFor(0.6);
    expectHeld(panel, "cards-usage-drawer");
}

} // namespace
} // namespace torvel
