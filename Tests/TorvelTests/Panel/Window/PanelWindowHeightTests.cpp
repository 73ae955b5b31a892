#include "TorvelTests/Store/AppStateTestStore.h"
#include "Support/EventLoop.h"
#include "Support/FakeSessionPowerSignals.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Panel/Window/FakePanelPlatform.h"
#include "Torvel/Card/Glyphs/NotchPanelShape.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Panel/Window/KeyablePanel.h"
#include "Torvel/Panel/Window/NotchHostingView.h"
#include "Torvel/Panel/Window/PanelWindowController.h"
#include "Torvel/Settings/SettingsManager.h"
#include "Torvel/UsagePanel/UsageDetailsCenter.h"
#include "TorvelCore/UsagePicker/UsageSelectionStore.h"

#include "Torvel/Usage/UsageState.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainterPath>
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

    // The layout loop has come to rest where no height change marks its end: the panel is drawn
    // inside its window, with the footer rows (when `footer`) clear of its rounded foot, however
    // many turns a busy machine takes to get there.
    void settleInside(KeyablePanel& panel, bool footer) {
        const auto inside = [&] {
            if (drawnHeight() > panel.height() + 0.5) return false;
            if (!footer) return true;
            const QRectF rows = inIsland(item("sessionListFooterRows"));
            return rows.height() > 0 && item("island")->height() - rows.bottom() >= 8 - 0.5;
        };
        EXPECT_TRUE(runEventLoopUntil(inside, 10)) << "drawn " << drawnHeight() << ", the window " << panel.height();
    }

    // Every state below is drawn whole: nothing runs past the window's foot.
    void expectHeld(KeyablePanel& panel, const char* state) {
        EXPECT_LE(drawnHeight(), panel.height() + 0.5)
            << state << ": the window is " << panel.height() << " high, the panel drawn " << drawnHeight();
        panel.grabWindow().save(QDir(testing::artefactFolder())
                                    .filePath(QStringLiteral("PanelWindowHeight-") + QString::fromLatin1(state) + ".png"));
    }

    // The items of that name drawn under a piece: cards and their rows are the list's visual
    // children, not its object children.
    static void collect(QQuickItem* under, const QString& name, std::vector<QQuickItem*>& found) {
        for (QQuickItem* child : under->childItems()) {
            if (!child->isVisible()) continue;
            if (child->objectName() == name) found.push_back(child);
            collect(child, name, found);
        }
    }
    std::vector<QQuickItem*> drawn(const char* name, QQuickItem* under = nullptr) const {
        std::vector<QQuickItem*> found;
        collect(under ? under : controller->hostingView()->rootItem(), QString::fromLatin1(name), found);
        return found;
    }

    // An item's frame in the island's coordinates.
    QRectF inIsland(const QQuickItem* piece) const {
        return piece->mapRectToItem(item("island"), QRectF(0, 0, piece->width(), piece->height()));
    }

    // The panel's foot: the footer rows stand clear of the sheet's rounded bottom, their pieces
    // inside its outline; the groups, where they scroll, end on a whole card or on a fade that
    // ends in the sheet's own colour.
    void expectCleanFoot(KeyablePanel& panel, const char* state) {
        const QQuickItem* island = item("island");
        const QRectF rows = inIsland(item("sessionListFooterRows"));
        ASSERT_GT(rows.height(), 0) << state << ": the footer shows a row";
        EXPECT_GE(island->height() - rows.bottom(), 8 - 0.5)
            << state << ": the footer rows end " << island->height() - rows.bottom() << " above the panel's foot";
        const QPainterPath outline = NotchPanelShape::openSheet(item("closedIsland")->height())
                                         .path(QRectF(0, 0, island->width(), island->height()));
        for (const char* name : {"usageBridgeOfferGauge", "usageBridgeOfferText", "usageBridgeOfferDismiss"}) {
            const QQuickItem* piece = item(name);
            if (piece && piece->isVisible()) {
                EXPECT_TRUE(outline.contains(inIsland(piece))) << state << ": " << name << " leaves the sheet's outline";
            }
        }

        QQuickItem* scroller = item("sessionListScroller");
        ASSERT_GT(scroller->property("contentHeight").toDouble(), scroller->height() + 1)
            << state << ": six sessions outgrow the list";
        const QRectF view = inIsland(scroller);
        bool sliced = false;
        for (const QQuickItem* row : drawn("cardRow", scroller)) {
            const QRectF card = inIsland(row);
            if (card.top() < view.bottom() - 0.5 && card.bottom() > view.bottom() + 0.5) sliced = true;
        }
        if (!sliced) return;
        const QImage shot = panel.grabWindow();
        const QPointF origin = island->mapToScene(QPointF(0, 0));
        const double ratio = shot.devicePixelRatio();
        // Over the fade's last rows the middle of the list shows what the sheet shows at its side.
        for (const double above : {1.5, 4.5}) {
            const int y = int((origin.y() + view.bottom() - above) * ratio);
            const QColor middle = shot.pixelColor(int((origin.x() + view.center().x()) * ratio), y);
            const QColor side = shot.pixelColor(int((origin.x() + view.left() + 6) * ratio), y);
            EXPECT_LE(std::abs(middle.red() - side.red()) + std::abs(middle.green() - side.green()) +
                          std::abs(middle.blue() - side.blue()),
                      6)
                << state << ": a card is sliced at the list's foot, " << above << " above it the list shows "
                << middle.name().toStdString() << " and the sheet " << side.name().toStdString();
        }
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
    // The panel keeps its height here, so no change marks the loop's end: the plate leaves the
    // drawing, and the rest comes to lie inside the window.
    EXPECT_TRUE(runEventLoopUntil([&] { return drawn("approvalDetails").empty(); }, 10)) << "the plate leaves with its asks";
    settleInside(panel, true);
    expectHeld(panel, "cards-usage-drawer");
}

TEST_F(PanelWindowHeight, sixSessionsAndAnOpenAskScrollTheCardsAboveAFootClearOfTheRoundedCorners) {
    for (const char* id : {"w1", "w2", "w3", "w4"}) work(id);
    fixture.addCard("d1").status = AgentActivity::idle;
    ask("a1", "rm -rf build && make -j8");
    KeyablePanel& panel = openPanel();
    // The cards in view are built a turn after their rows stand.
    EXPECT_TRUE(runEventLoopUntil([&] { return drawn("listSessionCard", item("sessionListScroller")).size() >= 3; }, 10));
    expectHeld(panel, "six-plate");
    expectCleanFoot(panel, "six-plate");

    const std::vector<QQuickItem*> details = drawn("approvalDetails");
    ASSERT_EQ(details.size(), 1U);
    const double before = item("sessionListScroller")->height();
    QMetaObject::invokeMethod(details.front(), "activated");
    // The window keeps its height, so the taller plate shows as a lower list.
    EXPECT_TRUE(runEventLoopUntil([&] { return item("sessionListScroller")->height() < before; }, 10));
    settleInside(panel, true);
    expectHeld(panel, "six-plate-details");
    expectCleanFoot(panel, "six-plate-details");

    // The account's row joins the footer, and the list gives way.
    readUsage();
    EXPECT_TRUE(runEventLoopUntil([&] {
        const QQuickItem* usage = item("usageFooterDocument");
        return usage && usage->height() > 0;
    }, 10)) << "the usage rows join the footer";
    settleInside(panel, true);
    expectHeld(panel, "six-plate-details-usage");
    expectCleanFoot(panel, "six-plate-details-usage");
}

} // namespace
} // namespace torvel
