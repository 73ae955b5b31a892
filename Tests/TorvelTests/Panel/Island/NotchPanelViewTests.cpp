#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/Panel/Island/FakeHoverParts.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/Panel/Island/NotchPanelModel.h"
#include "Torvel/Settings/SettingsManager.h"

#include <QImage>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace torvel {
namespace {

using namespace torvel::testing;

// The root view on a 1440-point screen without a notch: a 200-point gap, a 32-point band.
class NotchPanelViewTest : public ChromeViewTest {
protected:
    void SetUp() override {
        ChromeViewTest::SetUp();
        SettingsManager::registerDefaults(*fixture.environment.settings);
    }
    void TearDown() override { L10n::shared().setLanguage("en"); }

    ViewHost& host() {
        if (!view) {
            const NotchPanelViewParameters inputs = islandInputs(store);
            model = std::make_unique<NotchPanelModel>(inputs, NotchPanelModel::productionParts(nullptr, nullptr));
            view = std::make_unique<ViewHost>(QStringLiteral("Panel/NotchPanelView.qml"),
                                              QVariantMap{{"appState", QVariant::fromValue<QObject*>(&store)},
                                                          {"model", QVariant::fromValue<QObject*>(model.get())},
                                                          {"hasNotch", false},
                                                          {"notchHeight", 32},
                                                          {"notchW", 200},
                                                          {"screenWidth", 1440},
                                                          {"menusActive", true},
                                                          {"panelHost", QVariant::fromValue<QObject*>(nullptr)},
                                                          {"heightBudget", QVariant::fromValue<QObject*>(nullptr)}},
                                              QSize(620, 300));
        }
        return *view;
    }

    void card(const std::string& id, AgentActivity status) {
        fixture.addCard(id).status = status;
        store.refreshDerivedState(fixture.now);
    }

    // Waits out the fades, and the width morph until the island is `width` wide.
    void settle(std::optional<double> width = std::nullopt) {
        runEventLoopFor(0.3);
        if (width) EXPECT_TRUE(runEventLoopUntil([&] { return std::abs(host().item("island")->width() - *width) < 1e-6; }, 3))
            << host().item("island")->width();
    }

    QColor pixel(const QImage& image, QQuickItem* item, QPointF at) const {
        return image.pixelColor(item->mapToScene(at).toPoint());
    }

    AppStateTestStore fixture;
    AppState& store = *fixture.store;
    std::unique_ptr<NotchPanelModel> model;
    std::unique_ptr<ViewHost> view;
};

TEST_F(NotchPanelViewTest, theIdleIslandWidensUnderThePointerAndShowsWhyItIsIdle) {
    QQuickItem* island = host().item("island");
    ASSERT_TRUE(island);
    settle();
    EXPECT_DOUBLE_EQ(island->width(), 200 + 2 * 36);
    EXPECT_FALSE(host().item("idleReasonWord")->isVisible());
    const QImage closed = host().grab(QStringLiteral("NotchPanelView-idle"));
    EXPECT_TRUE(near(pixel(closed, island, QPointF(island->width() / 2, 16)), Qt::black)) << "closed fill black";

    model->gate()->hoverMoved(4);
    settle(272 + 176);
    EXPECT_EQ(textOf(host().item("idleReasonWord")), QStringLiteral("Nothing running"));
    EXPECT_TRUE(host().item("idleReasonWord")->isVisible());
    host().grab(QStringLiteral("NotchPanelView-idle-hovered"));

    // The sound button really writes the setting every view reads.
    host().click(host().item("idleSoundButton"));
    EXPECT_TRUE(fixture.environment.settings->boolForKey("soundEnabled"));
    EXPECT_EQ(host().item("idleSoundButton")->property("icon").toString(), QStringLiteral("speaker.wave.2"));
}

TEST_F(NotchPanelViewTest, aWorkingSessionShowsItsWingsAndTheToolStatusBetweenThem) {
    card("s1", AgentActivity::working);
    store.sessions().at("s1").currentTool = "Bash";
    store.refreshDerivedState(fixture.now);
    QQuickItem* island = host().item("island");
    settle();
    EXPECT_DOUBLE_EQ(island->width(), 200 + 72 + 8 + 0.04 * 1440);
    EXPECT_EQ(textOf(host().item("sessionCount")), QStringLiteral("1"));
    EXPECT_EQ(textOf(host().item("mascotLetter")), QStringLiteral("C"));
    EXPECT_TRUE(host().item("typingCaret")->isVisible());
    EXPECT_TRUE(host().item("compactToolStatus")->isVisible());
    EXPECT_EQ(textOf(host().item("toolStatusTool")), QStringLiteral("Bash"));
    EXPECT_FALSE(host().item("needsYouGlow")->isVisible());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-working"));
    EXPECT_TRUE(near(pixel(image, island, QPointF(island->width() / 2, 2)), Qt::black));
}

TEST_F(NotchPanelViewTest, aNeedsYouSessionShowsThePillTextAndTheGlowOnlyWhileClosed) {
    card("s1", AgentActivity::needsInput);
    QQuickItem* island = host().item("island");
    settle();
    const QString pill = textOf(host().item("pillText"));
    EXPECT_FALSE(pill.isEmpty());
    QQuickItem* glow = host().item("needsYouGlow");
    ASSERT_TRUE(glow->isVisible());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-needs-you"));
    const QColor lit = pixel(image, glow, QPointF(glow->width() / 2, 1));
    EXPECT_TRUE(near(lit, QColor(0xFF, 0xB0, 0x42), 40)) << describe(lit);
    EXPECT_GT(island->width(), 200 + 72 + 8 + 0.04 * 1440) << "room for the pill text";

    store.setSurface(IslandSurface::sessionList());
    // The glow fades out; a loaded machine may take longer than one settle to run the fade.
    EXPECT_TRUE(runEventLoopUntil([&] { return !glow->isVisible(); }, 3));
}

TEST_F(NotchPanelViewTest, theOpenPanelIsTheGradientSheetWithTheSurfacesSlot) {
    card("s1", AgentActivity::working);
    host();
    store.setSurface(IslandSurface::sessionList());
    settle(580);
    QQuickItem* island = host().item("island");
    QQuickItem* list = host().item("surfaceSessionList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(host().item("openSoundButton")->isVisible());
    host().click(host().item("focusSwitch"));
    EXPECT_EQ(fixture.environment.settings->stringForKey("panelTabSelection"), std::optional<std::string>("working,priority"));
    EXPECT_TRUE(host().item("focusSwitch")->property("checked").toBool());
    EXPECT_FALSE(host().item("sessionCount")->isVisible());
    const QImage image = host().grab(QStringLiteral("NotchPanelView-open"));
    const QColor ground = pixel(image, island, QPointF(island->width() / 2, island->height() - 3));
    EXPECT_TRUE(near(ground, QColor(0x0E, 0x10, 0x13), 6)) << describe(ground) << " at " << island->height();

    // An approval surface whose session holds no request draws no card.
    store.setSurface(IslandSurface::approvalCard("s1"));
    settle();
    EXPECT_EQ(host().item("surfaceApprovalCard"), nullptr);
    store.permissionQueue().push_back(PermissionRequest{
        AppStateTestStore::event("PermissionRequest", {{"session_id", "other"}}), fixture.slot("o1"), "o1", false,
        false});
    Q_EMIT store.permissionQueueChanged();
    settle();
    EXPECT_EQ(host().item("surfaceApprovalCard"), nullptr) << "another session's request is not drawn on this card";

    // The surface's own request, behind the other session's head, is the one its card draws.
    store.permissionQueue().push_back(PermissionRequest{
        AppStateTestStore::event("PermissionRequest", {{"session_id", "s1"}}), fixture.slot("p1"), "p1", false,
        false});
    Q_EMIT store.permissionQueueChanged();
    settle();
    QQuickItem* slot = host().item("surfaceApprovalCard");
    ASSERT_TRUE(slot);
    QQuickItem* approval = host().item("approvalCard");
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->property("model").value<QObject*>()->property("promptId").toString(), QStringLiteral("p1"));
    EXPECT_EQ(textOf(host().item("approvalHeader")), QStringLiteral("NEEDS YOU"));
    EXPECT_GT(slot->height(), 0);
    host().grab(QStringLiteral("NotchPanelView-approval"));
}

TEST_F(NotchPanelViewTest, aLanguageChangeRewordsTheRootViewAndTheChromeAtOnce) {
    host();
    model->gate()->hoverMoved(4);
    settle();
    ViewHost chrome(QStringLiteral("Chrome/Tabs/TabResidueLine.qml"), {{"groups", 2}, {"cards", 3}}, QSize(300, 30));
    const QString englishChrome = chrome.root()->property("sentence").toString();
    ASSERT_EQ(textOf(host().item("idleReasonWord")), QStringLiteral("Nothing running"));

    L10n::shared().setLanguage("de");
    EXPECT_EQ(textOf(host().item("idleReasonWord")), QString::fromStdString(L10n::text("idle_nothing_running", "de")));
    EXPECT_NE(textOf(host().item("idleReasonWord")), QStringLiteral("Nothing running"));
    EXPECT_NE(chrome.root()->property("sentence").toString(), englishChrome);
}

} // namespace
} // namespace torvel
