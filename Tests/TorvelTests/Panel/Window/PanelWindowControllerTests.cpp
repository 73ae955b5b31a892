/*
 * Drives the real panel window controller against a fake desktop and checks what it shows, where
 * it stands and which region takes clicks. The fixture joins a test store, the fake platform, fake
 * power signals and an animation gate; a test changes one of them, or calls a platform handler as
 * the desktop would, and then looks at the window, the log or the platform's record. Much of the
 * controller's work happens in a later turn of the event loop, so checks often wait for a
 * condition. Separate tests cover the hop path, rule hiding and island region without a
 * controller.
 */
#include "TorvelTests/Store/AppStateTestStore.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Popovers/Popovers.h"
#include "Support/EventLoop.h"
#include "TorvelTests/Panel/Window/FakePanelPlatform.h"
#include "Torvel/Panel/Window/KeyablePanel.h"
#include "Support/FakeSessionPowerSignals.h"
#include "Torvel/Chrome/PanelTooltipAnchorView.h"
#include "Torvel/Chrome/Tooltips/PanelTooltipCenter.h"
#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Panel/Window/NotchHostingView.h"
#include "Torvel/Panel/Window/PanelIslandRegion.h"
#include "Torvel/Panel/Window/PanelRuleHiding.h"
#include "Torvel/Panel/Screens/PanelScreenHopMotion.h"
#include "Torvel/Panel/Window/PanelWindowController.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "Torvel/Platform/UnavailablePanelPlatform.h"
#include "Torvel/Store/Popovers/PanelPopover.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::FakePanelPlatform;
using testing::fakeScreen;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

// The members depend on their order. The store and app state are references into fixture, the gate
// is built from power, and made comes last so that the controller is destroyed before the gate,
// platform and store it was given.
class PanelWindowControllerTest : public ::testing::Test {
protected:
    // Both hiding rules are set explicitly. With hideWhenNoSession off, a test that adds no cards
    // still gets a visible panel.
    void SetUp() override {
        platform->screenList = {fakeScreen(1, 0)};
        settings()->set(true, "hideInFullscreen");
        settings()->set(false, "hideWhenNoSession");
    }

    std::shared_ptr<UserDefaults> settings() const { return fixture.environment.settings; }

    // Builds the controller on first use, so a test can still arrange screens and settings that
    // the controller should find when it starts. After made.reset() the next call builds a new
    // one.
    PanelWindowController& controller() {
        if (!made) {
            made = std::make_unique<PanelWindowController>(appState, testing::fakePanelEnvironment(platform, gate));
        }
        return *made;
    }

    // Showing leaves some work to later turns of the event loop, which the short run lets through.
    // The returned reference is valid only as long as the controller in made owns the panel.
    KeyablePanel& shownPanel() {
        controller().showPanel();
        runEventLoopFor(0.05);
        return *controller().panel();
    }

    // The session count and the standing reminder, as the store's refresh derives them.
    void setCards(int working, bool reminderStands) {
        // Starts from an empty store, so the counts are exact and cards from an earlier call are
        // gone. It only refreshes the store's derived state: a caller either applies the rules
        // with updateVisibility or waits for the controller's observer.
        StoreCore::Sessions none;
        store.setSessions(none);
        for (int index = 0; index < working; ++index)
            fixture.addCard("working-" + std::to_string(index)).status = AgentActivity::working;
        if (reminderStands) fixture.addCard("reminded").reminderFiredAt = fixture.now;
        store.refreshDerivedState(fixture.now);
    }

    // The closed island's region, as wide as the island is drawn.
    QRegion pill(const KeyablePanel& panel) {
        // Computes the expected region from the island's current drawn width, so it has to be
        // called again when that width may have changed. The first fake screen also serves as the
        // main screen.
        const PanelScreen screen = platform->screenList.front();
        return PanelIslandRegion::of(panel.size(), controller().hostingView()->islandWidth(),
                                     ScreenDetector::topBarHeight(screen, screen), false, false);
    }

    // Counts exact matches over the whole log of the test. The numbers therefore add up across
    // steps, and a test can wait for a count to learn that deferred work has finished.
    std::size_t hoverLines(const std::string& message) const {
        std::size_t count = 0;
        for (const LogLine& line : fixture.environment.logSink->lines()) {
            if (line.category == "Hover" && line.message == message) ++count;
        }
        return count;
    }

    // Delivers the event straight to the window, so its handling is over on return. The local
    // position is worked out from the window's position at that moment, which matters once a drag
    // has moved it. A move carries no button of its own, only the held ones in buttons, as Qt
    // reports real moves.
    void press(QWindow& window, QEvent::Type type, double globalX, Qt::MouseButtons buttons) {
        const QPointF global(globalX, 10);
        const QPointF local = global - QPointF(window.position());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }

    AppStateTestStore fixture;
    StoreCore& store = *fixture.store;
    AppState& appState = fixture.appState();
    std::shared_ptr<FakePanelPlatform> platform = std::make_shared<FakePanelPlatform>();
    std::shared_ptr<torvel::testing::FakeSessionPowerSignals> power = std::make_shared<torvel::testing::FakeSessionPowerSignals>();
    MascotAnimationGate gate{startedGate(power)};
    std::unique_ptr<PanelWindowController> made;

    // The two reduced-motion hooks stay empty, so the gate takes nothing from the machine running
    // the tests; a test that needs reduced motion sets it on the gate.
    static MascotAnimationGate::Host startedGate(std::shared_ptr<torvel::testing::FakeSessionPowerSignals> power) {
        return MascotAnimationGate::Host{.power = std::move(power), .reduceMotionNow = {}, .followReduceMotion = {}};
    }
};

// ===== Showing and the visibility rules

TEST_F(PanelWindowControllerTest, showsTheClosedIslandAtTheTopCentreAndOnlyTheIslandTakesClicks) {
    KeyablePanel& panel = shownPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(platform->preparedWindows, 1);
    // The screen is 1440 wide, so the left edge is (1440 - 620) / 2 = 410.
    EXPECT_EQ(panel.geometry(), QRect(410, 0, 620, 300)) << "620 wide, centred, hanging from the top edge";
    ASSERT_FALSE(platform->islands.empty());
    EXPECT_EQ(platform->islands.back(), pill(panel));
    EXPECT_TRUE(gate.isPanelVisible());
    EXPECT_TRUE(controller().isPanelWindow(&panel));
    EXPECT_FALSE(controller().isPanelWindow(nullptr));

    QQuickItem* root = controller().hostingView()->rootItem();
    ASSERT_NE(root, nullptr) << controller().hostingView()->failure();
    EXPECT_TRUE(root->findChild<QQuickItem*>("closedIsland")->isVisible());

    // Only an island with sessions opens.
    setCards(1, false);
    // The card has to be in the store before the surface changes, because an island without
    // sessions does not open.
    store.setSurface(IslandSurface::sessionList());
    EXPECT_TRUE(root->findChild<QQuickItem*>("openPanel")->isVisible());
    // The open panel takes clicks where its sheet is drawn, as the sheet grows.
    const QQuickItem* island = root->findChild<QQuickItem*>("island");
    // Measured anew on each call, since the sheet is still growing while the test waits. The wait
    // asks for a height above 100 as well as a matching region, so an early frame of the growth
    // cannot satisfy it.
    const auto sheet = [&] { return island->mapRectToScene(QRectF(0, 0, island->width(), island->height())).toRect(); };
    EXPECT_TRUE(
        runEventLoopUntil([&] { return sheet().height() > 100 && platform->islands.back().boundingRect() == sheet(); }, 10));
    EXPECT_GT(sheet().height(), 100);
    EXPECT_TRUE(platform->islands.back().contains(sheet().center()));
}

// The closed island's window is cut to its pill, and a tooltip bubble stands under the pill: it
// joins the window's shape while it is drawn and leaves it with the bubble.
TEST_F(PanelWindowControllerTest, aTooltipOfTheClosedIslandJoinsTheWindowShapeWhileItIsDrawn) {
    KeyablePanel& panel = shownPanel();
    QQuickItem* root = controller().hostingView()->rootItem();
    ASSERT_NE(root, nullptr) << controller().hostingView()->failure();
    auto* anchor = root->findChild<QQuickItem*>("idleSettingsButton")->findChild<PanelTooltipAnchorView*>("iconTooltip");
    QQuickItem* bubble = root->findChild<QQuickItem*>("tooltipBubble");
    ASSERT_TRUE(anchor && bubble);
    PanelTooltipCenter& center = PanelTooltipCenter::shared();
    const PanelTooltipCenter::Schedule kept = center.schedule;
    // Runs the tooltip's delayed work immediately, so the test does not sit through the hover
    // delay. The center is shared by the whole process, which is why the previous schedule is kept
    // and put back at the end.
    center.schedule = [](double, std::function<void()> work) { work(); };
    const QRegion closed = pill(panel);
    ASSERT_EQ(platform->islands.back(), closed);

    anchor->setPointerInside(true);
    // Full opacity marks the end of the fade, so the bubble is measured in its final state.
    ASSERT_TRUE(runEventLoopUntil([&] { return bubble->isVisible() && bubble->opacity() == 1; }));
    const QRect drawn = bubble->mapRectToScene(QRectF(0, 0, bubble->width(), bubble->height())).toAlignedRect();
    // The window's shape follows the drawn bubble a turn later.
    EXPECT_TRUE(runEventLoopUntil([&] { return platform->islands.back().contains(drawn.center()); }, 10));
    EXPECT_FALSE(closed.intersects(drawn)) << "the bubble stands outside the pill";
    const QRegion shown = platform->islands.back();
    // The corners are rounded, so the probes are moved 6 pixels along an edge: one from the top
    // left along the top, the other from the bottom right up the side. The corner pixel itself has
    // to stay outside.
    EXPECT_TRUE(shown.contains(drawn.center()) && shown.contains(drawn.adjusted(6, 0, -6, 0).topLeft()) &&
                shown.contains(drawn.adjusted(0, 6, 0, -6).bottomRight()))
        << "the bubble is inside the window's shape";
    EXPECT_FALSE(shown.contains(drawn.topLeft())) << "with its rounded corners";
    // The strip above the bubble's top edge must hold exactly the pill, so joining the bubble has
    // neither widened nor moved it.
    EXPECT_EQ(shown.intersected(QRect(0, 0, panel.width(), drawn.top())), closed) << "the pill itself is unchanged";

    anchor->setPointerInside(false);
    EXPECT_TRUE(runEventLoopUntil([&] { return platform->islands.back() == closed; })) << "gone with the bubble";
    center.schedule = kept;
}

// Counts the root view's window-exit events.
class ExitCounter : public QObject {
    Q_OBJECT

public:
    int count = 0;

public Q_SLOTS:
    void exited() { ++count; }
};

TEST_F(PanelWindowControllerTest, thePointerLeavingTheWindowReachesTheRootView) {
    KeyablePanel& panel = shownPanel();
    ExitCounter counter;
    QObject* root = controller().hostingView()->rootItem();
    ASSERT_NE(root, nullptr);
    // Connected by signal name because the root item is held as a plain QObject, whose static type
    // has no windowExit. This is also why ExitCounter needs Q_OBJECT and the moc include further
    // down.
    ASSERT_TRUE(QObject::connect(root, SIGNAL(windowExit()), &counter, SLOT(exited())));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
    EXPECT_EQ(counter.count, 1);
    std::vector<std::string> crossings;
    for (const LogLine& line : fixture.environment.logSink->lines()) {
        if (line.category == "Hover" && line.message.starts_with("hover appkit=")) crossings.push_back(line.message);
    }
    // Must hold before front() is used, which is undefined on an empty vector. It also shows that
    // one leave event is logged once.
    ASSERT_EQ(crossings.size(), 1u);
    // The value after appActive depends on whether the test process is the active application, so
    // the text before and after it is matched separately.
    EXPECT_TRUE(crossings.front().starts_with("hover appkit=exited mode=none appActive="));
    EXPECT_NE(crossings.front().find(" alpha=1.00 area=none at={"), std::string::npos) << crossings.front();
}

TEST_F(PanelWindowControllerTest, hidingWhenNoSessionLeavesThePanelInPlaceButTransparentAndClickThrough) {
    settings()->set(true, "hideWhenNoSession");
    KeyablePanel& panel = shownPanel();
    // Taken while the panel is still shown, so the first case, which hides it, adds nothing to the
    // count.
    const int epoch = gate.epoch();

    struct Case {
        const char* name;
        int working;
        bool reminder;
        bool hidden;
    };
    // The rows run in order on one panel, and each starts from the state the row before left. The
    // panel comes back in the second and fourth rows, which gives the two new epochs checked
    // below.
    for (const Case& each : std::vector<Case>{{"no session", 0, false, true},
                                              {"an active session", 1, false, false},
                                              {"none again", 0, false, true},
                                              {"a fired reminder stands", 0, true, false},
                                              {"neither", 0, false, true}}) {
        setCards(each.working, each.reminder);
        controller().updateVisibility();
        EXPECT_EQ(panel.hiddenByRule(), each.hidden) << each.name;
        EXPECT_EQ(panel.canBecomeKey(), !each.hidden) << each.name;
        EXPECT_EQ(panel.alpha(), each.hidden ? 0 : 1) << each.name;
        EXPECT_TRUE(panel.isVisible()) << each.name << ": never ordered out";
        // An empty region stands for a window that takes no clicks, which is how a panel that is
        // transparent but still ordered in stays out of the way.
        EXPECT_EQ(platform->islands.back(), each.hidden ? QRegion() : pill(panel)) << each.name;
        EXPECT_EQ(gate.isPanelVisible(), !each.hidden) << each.name;
    }
    EXPECT_EQ(gate.epoch(), epoch + 2) << "each return to visible starts a fresh epoch";
    EXPECT_EQ(platform->orderedOut, 0);
}

// Unlike the test above, nothing here calls updateVisibility: the change of sessions in the store
// has to reach the controller by itself. The added card is not working, so it does not keep the
// panel shown.
TEST_F(PanelWindowControllerTest, theSessionObserverAppliesTheRulesWithoutBeingAsked) {
    settings()->set(true, "hideWhenNoSession");
    KeyablePanel& panel = shownPanel();
    EXPECT_FALSE(panel.hiddenByRule()) << "the panel starts shown";
    setCards(0, false);
    fixture.addCard("idle");
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.hiddenByRule(); }, 10));
    setCards(1, false);
    EXPECT_TRUE(runEventLoopUntil([&] { return !panel.hiddenByRule(); }, 10));
}

// The sessions are the same before and after; only the stored setting changes, so the controller
// has to be following the settings as well as the store.
TEST_F(PanelWindowControllerTest, aSettingChangeTakesEffectAtOnce) {
    KeyablePanel& panel = shownPanel();
    setCards(0, false);
    settings()->set(true, "hideWhenNoSession");
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.hiddenByRule(); }, 10));
    settings()->set(false, "hideWhenNoSession");
    EXPECT_TRUE(runEventLoopUntil([&] { return !panel.hiddenByRule(); }, 10));
}

TEST_F(PanelWindowControllerTest, aHiddenPanelPausesAnimationAndDrawsNothing) {
    // The panel's creatures follow the app's one gate, which the app's controller writes.
    QObject::connect(&gate, &MascotAnimationGate::isPanelVisibleChanged, &gate,
                     [this] { MascotAnimationGate::shared().setPanelVisible(gate.isPanelVisible()); });
    KeyablePanel& panel = shownPanel();
    int frames = 0;
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    // Qt may emit frameSwapped from the render thread. Naming the panel as the context object
    // makes the lambda run on the panel's own thread, where the counter and timer are read.
    QObject::connect(&panel, &QQuickWindow::frameSwapped, &panel, [&] {
        ++frames;
        sinceFrame.restart();
    });
    setCards(1, false);
    store.setSurface(IslandSurface::sessionList());
    // Proves that the frame counter works before silence is taken as evidence; without it a window
    // that never drew would pass the rest.
    EXPECT_TRUE(runEventLoopUntil([&] { return frames > 0; }, 10)) << "a shown panel draws its changes";

    settings()->set(true, "hideWhenNoSession");
    setCards(0, false);
    controller().updateVisibility();
    store.setSurface(IslandSurface::collapsed());
    // The fold that hides it may still be landing its last frames, for as long as a busy machine
    // takes; then no frame comes for a good while.
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.hiddenByRule() && sinceFrame.elapsed() > 600; }, 20))
        << "nothing keeps repainting a hidden panel: " << frames << " frames, the last " << sinceFrame.elapsed() << " ms ago";
    EXPECT_FALSE(gate.isPanelVisible()) << "creature animations pause";
    EXPECT_FALSE(controller().isAnimatingScreenHop());
}

// ===== Full screen

TEST_F(PanelWindowControllerTest, recognisesAFullScreenAppByItsWindowCoveringTheChosenScreen) {
    const QRectF screen = platform->screenList.front().frame;
    using Window = PanelPlatform::WindowInfo;
    // A window counts as full screen when it belongs to the frontmost application, lies on layer 0
    // and covers the whole frame. WindowInfo lists the window number, owner, layer and bounds. The
    // fake's own process is 100, so the row with that frontmost id stands for this app.
    struct Case {
        const char* name;
        std::optional<std::int64_t> frontmost;
        std::optional<std::vector<Window>> windows;
        bool fullscreen;
    };
    const std::vector<Case> cases{
        {"a borderless window as large as the screen", 200, std::vector<Window>{{1, 200, 0, screen}}, true},
        {"larger than the screen", 200, std::vector<Window>{{1, 200, 0, screen.adjusted(-5, -5, 5, 5)}}, true},
        {"one point short", 200, std::vector<Window>{{1, 200, 0, screen.adjusted(0, 0, -1, 0)}}, false},
        {"another app's window", 200, std::vector<Window>{{1, 300, 0, screen}}, false},
        {"a window kept above others", 200, std::vector<Window>{{1, 200, 3, screen}}, false},
        {"a window without an owner", 200, std::vector<Window>{{1, std::nullopt, 0, screen}}, false},
        {"this app in front", 100, std::vector<Window>{{1, 100, 0, screen}}, false},
        {"no frontmost app", std::nullopt, std::vector<Window>{{1, 200, 0, screen}}, false},
        {"no window list", 200, std::nullopt, false},
    };
    for (const Case& each : cases) {
        platform->frontmostPid = each.frontmost;
        platform->windows = each.windows;
        EXPECT_EQ(controller().isActiveSpaceFullscreen(), each.fullscreen) << each.name;
    }
}

TEST_F(PanelWindowControllerTest, fullScreenLatchesHidesAndTheExitPollShowsThePanelAgain) {
    // The rule that hides the panel is already on through SetUp, so this test only has to arrange
    // a covering window of another application.
    KeyablePanel& panel = shownPanel();
    platform->frontmostPid = 200;
    platform->windows = std::vector<PanelPlatform::WindowInfo>{{1, 200, 0, platform->screenList.front().frame}};
    controller().activeSpaceDidChange();
    EXPECT_TRUE(controller().fullscreenLatch());
    EXPECT_TRUE(panel.hiddenByRule());
    EXPECT_TRUE(controller().isPollingFullscreenExit());

    // The check is called directly instead of waiting for the poll's timer. While the window still
    // covers the screen it returns false and leaves the poll running.
    EXPECT_FALSE(controller().fullscreenExitCheck()) << "still full screen";
    EXPECT_TRUE(controller().isPollingFullscreenExit());

    // An empty list means the desktop reports no windows. It differs from an empty optional, which
    // means that the list itself is not available.
    platform->windows = std::vector<PanelPlatform::WindowInfo>{};
    EXPECT_TRUE(controller().fullscreenExitCheck());
    EXPECT_FALSE(controller().fullscreenLatch());
    EXPECT_FALSE(panel.hiddenByRule());
    EXPECT_FALSE(controller().isPollingFullscreenExit());
}

// The setting governs only the hiding. Latch and poll keep track of full screen either way, so
// neither can be taken as a sign that the panel is hidden.
TEST_F(PanelWindowControllerTest, withoutHideInFullscreenTheLatchAndPollRunButThePanelStays) {
    settings()->set(false, "hideInFullscreen");
    KeyablePanel& panel = shownPanel();
    platform->frontmostPid = 200;
    platform->windows = std::vector<PanelPlatform::WindowInfo>{{1, 200, 0, platform->screenList.front().frame}};
    controller().activeSpaceDidChange();
    EXPECT_TRUE(controller().fullscreenLatch());
    EXPECT_TRUE(controller().isPollingFullscreenExit());
    EXPECT_FALSE(panel.hiddenByRule());
}

TEST_F(PanelWindowControllerTest, sleepStopsThePollsAndWakingAfterFullScreenEndedShowsWithoutPolling) {
    // The automatic screen poll runs only when there is more than one screen to choose from, so a
    // second screen is needed to see it stop and start again.
    platform->screenList = {fakeScreen(1, 0), fakeScreen(2, 1440)};
    KeyablePanel& panel = shownPanel();
    EXPECT_TRUE(controller().isAutoScreenPolling());
    platform->frontmostPid = 200;
    platform->windows = std::vector<PanelPlatform::WindowInfo>{{1, 200, 0, platform->screenList.front().frame}};
    controller().activeSpaceDidChange();
    ASSERT_TRUE(controller().isPollingFullscreenExit());

    gate.start();
    power->sleep(true);
    EXPECT_TRUE(runEventLoopUntil([&] { return !controller().isPollingFullscreenExit(); }, 10));
    EXPECT_FALSE(controller().isAutoScreenPolling());
    // Sleep stops the polling but does not forget the state: the latch stays, and it is the look
    // on waking that finds full screen over and clears it.
    EXPECT_TRUE(controller().fullscreenLatch());

    // The window goes away while the machine is asleep, so no poll can have noticed. The full
    // screen poll must then stay off after waking, while the automatic screen poll returns.
    platform->windows = std::vector<PanelPlatform::WindowInfo>{};
    power->sleep(false);
    EXPECT_TRUE(runEventLoopUntil([&] { return !controller().fullscreenLatch(); }, 10));
    EXPECT_FALSE(panel.hiddenByRule());
    EXPECT_FALSE(controller().isPollingFullscreenExit());
    EXPECT_TRUE(controller().isAutoScreenPolling());
}

TEST_F(PanelWindowControllerTest, aPanelTheDesktopLostIsOrderedOutAndInAgain) {
    KeyablePanel& panel = shownPanel();
    // The panel's own window number is in the list, which is what proves to the controller that
    // the desktop really shows it.
    platform->windows = std::vector<PanelPlatform::WindowInfo>{{platform->panelNumber, 100, 20, QRectF()}};
    EXPECT_FALSE(controller().healGhostPanelIfNeeded()) << "listed, so really on screen";
    // The list now lacks the panel's number although the window believes it is visible. Full
    // screen cannot interfere, because no frontmost application is set and the bounds are empty.
    platform->windows = std::vector<PanelPlatform::WindowInfo>{{99, 200, 0, QRectF()}};
    controller().activeSpaceDidChange();
    EXPECT_EQ(platform->orderedOut, 1);
    EXPECT_TRUE(panel.isVisible());
}

// ===== Click outside

TEST_F(PanelWindowControllerTest, aClickElsewhereCollapsesOnlyTheListAndTheCompletionCard) {
    KeyablePanel& panel = shownPanel();
    // The panel covers x from 410 to 1030 and y from 0 to 300, so this point is clear of it on
    // both axes.
    const QPointF outside(1300, 600);
    const QPointF inside = QRectF(panel.geometry()).center();
    struct Case {
        const char* name;
        IslandSurface surface;
        QPointF pointer;
        bool collapses;
    };
    const std::vector<Case> cases{
        {"session list", IslandSurface::sessionList(), outside, true},
        {"completion card", IslandSurface::completionCard("s1"), outside, true},
        {"session list, pointer inside the panel", IslandSurface::sessionList(), inside, false},
        {"question card", IslandSurface::questionCard("s1"), outside, false},
        {"approval card", IslandSurface::approvalCard("s1"), outside, false},
    };
    for (const Case& each : cases) {
        store.setSurface(each.surface);
        platform->pointer = each.pointer;
        // The press carries no position; the controller asks the platform for the pointer. The
        // pointer and the surface must therefore be set before this call.
        platform->handlers.pointerPressedAnywhere();
        const auto collapsed = [&] { return store.surface() == IslandSurface::collapsed(); };
        // The press is handled a turn later; a press that leaves the island open is given a while
        // to show that it does.
        if (each.collapses) {
            EXPECT_TRUE(runEventLoopUntil(collapsed, 10)) << each.name;
        } else {
            runEventLoopFor(0.05);
            EXPECT_FALSE(collapsed()) << each.name;
        }
    }
}

// ===== Horizontal drag

TEST_F(PanelWindowControllerTest, aPressMovingFivePointsStaysAClickAndSixDragsThePanel) {
    settings()->set(true, "allowHorizontalDrag");
    KeyablePanel& panel = shownPanel();
    const int start = panel.x();
    struct Case {
        double moved;
        bool drags;
    };
    // Five points either way are still a click, and the sixth starts a drag. The panel then moves
    // by the full distance and not just the part past the threshold: from 410 to 416, with 6
    // stored as the offset.
    for (const Case& each : std::vector<Case>{{5, false}, {-5, false}, {6, true}}) {
        // Resets what an earlier row may have stored and applies it at once, so each row starts at
        // the same place.
        settings()->set(0.0, "panelHorizontalOffset");
        controller().refreshFrameIfChanged();
        ASSERT_EQ(panel.x(), start);
        const double from = start + 300;
        press(panel, QEvent::MouseButtonPress, from, Qt::LeftButton);
        press(panel, QEvent::MouseMove, from + each.moved, Qt::LeftButton);
        EXPECT_EQ(controller().isDraggingPanel(), each.drags) << each.moved;
        // Unlike isDraggingPanel, this answer outlives the release, so code that handles the click
        // afterwards can still tell that the press was a drag.
        EXPECT_EQ(controller().pressMovedPanel(), each.drags) << each.moved;
        press(panel, QEvent::MouseButtonRelease, from + each.moved, Qt::NoButton);
        EXPECT_EQ(panel.x(), each.drags ? start + static_cast<int>(each.moved) : start) << each.moved;
        EXPECT_EQ(settings()->doubleForKey("panelHorizontalOffset"), each.drags ? each.moved : 0) << each.moved;
        EXPECT_EQ(controller().pressMovedPanel(), each.drags) << "kept until the next press";
        EXPECT_FALSE(controller().isDraggingPanel());
    }
}

TEST_F(PanelWindowControllerTest, aDragStopsFlushWithTheScreenEdgeAndSavesThatOffset) {
    settings()->set(true, "allowHorizontalDrag");
    KeyablePanel& panel = shownPanel();
    press(panel, QEvent::MouseButtonPress, 700, Qt::LeftButton);
    // Far past the edge: 410 + 2000 would leave the screen, so the panel is held at 1440 - 620 =
    // 820. The stored offset is the distance really moved, 820 - 410 = 410, and not the pointer's
    // 2000.
    press(panel, QEvent::MouseMove, 700 + 2000, Qt::LeftButton);
    press(panel, QEvent::MouseButtonRelease, 700 + 2000, Qt::NoButton);
    EXPECT_EQ(panel.x() + panel.width(), 1440);
    EXPECT_EQ(panel.y(), 0);
    EXPECT_EQ(settings()->doubleForKey("panelHorizontalOffset"), 1440 - 620 - 410);

    // Turning the setting off puts the panel back in the centre by itself, and the press that
    // follows no longer starts a drag.
    settings()->set(false, "allowHorizontalDrag");
    EXPECT_TRUE(runEventLoopUntil([&] { return panel.x() == 410; }, 10)) << "the offset counts only while allowed";
    press(panel, QEvent::MouseButtonPress, 700, Qt::LeftButton);
    press(panel, QEvent::MouseMove, 800, Qt::LeftButton);
    EXPECT_FALSE(controller().isDraggingPanel());
    EXPECT_EQ(panel.x(), 410);
}

// ===== Screens

TEST_F(PanelWindowControllerTest, screenParameterChangesRebuildOnlyWhenTheDisplaysChanged) {
    KeyablePanel& panel = shownPanel();
    // These log lines tell three outcomes apart: nothing changed, the change was found on a later
    // look, and the change was already there when the notification was handled. Waiting for one of
    // them shows which way the controller went.
    const std::string kept = "hover panel=screen-params rebuilt=false atPost=false late=false ordering=kept";
    const std::string late = "hover panel=screen-params rebuilt=true atPost=false late=true ordering=reasserted";
    const std::string atPost = "hover panel=screen-params rebuilt=true atPost=true late=false ordering=reasserted";

    platform->handlers.screenParametersChanged();
    // Waits until the first notification is fully dealt with; otherwise its later look could pick
    // up the geometry changed in the next step.
    EXPECT_TRUE(runEventLoopUntil([&] { return hoverLines(kept) == 1; }, 10));
    EXPECT_EQ(hoverLines("hover panel=rebuilt in-place=true"), 0u);

    // The geometry shows only after the notification.
    platform->handlers.screenParametersChanged();
    // Gives the controller time to look once and find the old geometry, so the new one can only be
    // noticed by a later look.
    runEventLoopFor(0.1);
    platform->screenList = {fakeScreen(1, 0, 1280, 800)};
    EXPECT_TRUE(runEventLoopUntil([&] { return hoverLines(late) == 1; }, 10));
    EXPECT_EQ(hoverLines("hover panel=rebuilt in-place=true"), 1u);
    // The panel is centred on the narrower screen: (1280 - 620) / 2 = 330.
    EXPECT_EQ(panel.geometry(), QRect(330, 0, 620, 300));
    EXPECT_TRUE(panel.isVisible());

    // Here the new geometry is in place before the notification, the reverse of the order above,
    // so the change is found at once.
    platform->screenList = {fakeScreen(1, 0, 1440, 900)};
    platform->handlers.screenParametersChanged();
    EXPECT_TRUE(runEventLoopUntil([&] { return hoverLines(atPost) == 1; }, 10));
    EXPECT_EQ(ScreenDetector::signature(platform->screenList.front()), controller().lastChosenScreenSignature());
}

TEST_F(PanelWindowControllerTest, theNotchHeightRebuildsOnlyPastAThousandthOfAPoint) {
    // The mode and the starting height are stored before the panel is built, so 30 is the height
    // that later values are compared with. It lies within the custom limits and is used as it is.
    settings()->set(std::string("custom"), "notchHeightMode");
    settings()->set(30.0, "customNotchHeight");
    shownPanel();
    const std::string rebuilt = "hover panel=rebuilt in-place=true";
    // A difference of 0.0005 is below the limit of 0.001 and causes no rebuild. 30.002 is past
    // that limit from both 30 and 30.0005, so the next step rebuilds exactly once.
    settings()->set(30.0005, "customNotchHeight");
    // That nothing happens cannot be waited for as a condition, so the event loop runs for a fixed
    // time before the count is read.
    runEventLoopFor(0.1);
    EXPECT_EQ(hoverLines(rebuilt), 0u);
    settings()->set(30.002, "customNotchHeight");
    EXPECT_TRUE(runEventLoopUntil([&] { return hoverLines(rebuilt) == 1; }, 10));
    EXPECT_DOUBLE_EQ(controller().hostingView()->rootView().notchHeight, 30.002);
}

TEST_F(PanelWindowControllerTest, choosingAScreenMovesThePanelThereAndStopsTheAutomaticPoll) {
    platform->screenList = {fakeScreen(1, 0), fakeScreen(2, 1440, 1280, 800)};
    KeyablePanel& panel = shownPanel();
    EXPECT_TRUE(controller().isAutoScreenPolling());

    // The number in the stored choice counts from 0, so screen_1 is the second screen. The panel
    // lands at 1440 + (1280 - 620) / 2 = 1770.
    settings()->set(std::string("screen_1"), "displayChoice");
    EXPECT_TRUE(runEventLoopUntil([&] { return !controller().isAutoScreenPolling(); }, 10));
    EXPECT_FALSE(controller().isAnimatingScreenHop()) << "not animated";
    EXPECT_EQ(panel.geometry(), QRect(1440 + 330, 0, 620, 300));
    EXPECT_EQ(controller().lastChosenScreenSignature(), "1440:0:1280:800");

    settings()->set(std::string("auto"), "displayChoice");
    EXPECT_TRUE(runEventLoopUntil([&] { return controller().isAutoScreenPolling(); }, 10));
}

// With a single screen there is nothing to choose between, so automatic mode alone does not start
// the poll.
TEST_F(PanelWindowControllerTest, withOneScreenAutomaticModeKeepsNoPoll) {
    shownPanel();
    EXPECT_FALSE(controller().isAutoScreenPolling());
}

// ===== Screen hop

TEST(PanelScreenHop, choosesThePathFromThePanelsState) {
    using Path = PanelScreenHopMotion::Path;
    struct Case {
        const char* name;
        bool hasPanel;
        bool hidden;
        bool visible;
        bool reduceMotion;
        Path path;
    };
    // The rows also fix the order of the questions. A missing or hidden panel is settled first, so
    // reduced motion makes no difference there. Only a panel that is shown, not hidden by a rule
    // and free to move is animated.
    for (const Case& each : std::vector<Case>{
             {"no window", false, false, false, false, Path::rebuildInPlace},
             {"hidden by rule", true, true, true, false, Path::rebuildInPlace},
             {"hidden by rule, motion reduced", true, true, true, true, Path::rebuildInPlace},
             {"not on screen", true, false, false, false, Path::rebuildAndShow},
             {"motion reduced", true, false, true, true, Path::rebuildAndShow},
             {"shown", true, false, true, false, Path::animate},
         }) {
        EXPECT_EQ(PanelScreenHopMotion::path(each.hasPanel, each.hidden, each.visible, each.reduceMotion), each.path)
            << each.name;
    }
}

class PanelScreenHopTest : public PanelWindowControllerTest {
protected:
    // The base set-up runs first because it writes the screen list too; the two screens here
    // replace its single one.
    void SetUp() override {
        PanelWindowControllerTest::SetUp();
        platform->screenList = {fakeScreen(1, 0), fakeScreen(2, 1440, 1280, 800)};
    }
    // Refers into the platform's list, so the result must not be kept across a change of
    // screenList.
    const PanelScreen& second() const { return platform->screenList[1]; }
};

TEST_F(PanelScreenHopTest, aShownPanelLiftsJumpsAndDropsOntoTheTargetScreen) {
    KeyablePanel& panel = shownPanel();
    const std::string signature = ScreenDetector::signature(second());
    controller().animateScreenHop(second(), signature);
    EXPECT_TRUE(controller().isAnimatingScreenHop());

    // A frame refresh and a poll during the hop leave the panel to it.
    controller().refreshFrameIfChanged();
    EXPECT_FALSE(controller().rebuildIfScreenKeyChanged());
    double lowestAlpha = 1;
    int highestTop = 0;
    // The condition doubles as a sampler: it notes the alpha and position on each look until the
    // hop is over. Upwards is negative y, so the highest point is the smallest value, and a rise
    // of 18 points reads as -18.
    const bool ended = runEventLoopUntil([&] {
        lowestAlpha = std::min(lowestAlpha, panel.alpha());
        highestTop = std::min(highestTop, panel.y());
        return !controller().isAnimatingScreenHop();
    }, 10);
    ASSERT_TRUE(ended);
    EXPECT_EQ(lowestAlpha, 0) << "invisible while it jumps";
    EXPECT_LE(highestTop, -18) << "rises as it leaves";
    EXPECT_EQ(panel.geometry(), QRect(1440 + 330, 0, 620, 300));
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_EQ(controller().lastChosenScreenSignature(), signature);
}

TEST_F(PanelScreenHopTest, reducedMotionOrAHiddenPanelMovesAtOnce) {
    struct Case {
        const char* name;
        bool reduceMotion;
        bool hidden;
        double alpha;
    };
    for (const Case& each : std::vector<Case>{{"reduced motion", true, false, 1}, {"hidden by rule", false, true, 0}}) {
        // Drops the previous controller, so the panel starts again on the first screen; otherwise
        // the second row would already be on the target and prove nothing.
        made.reset();
        settings()->set(each.hidden, "hideWhenNoSession");
        gate.setReduceMotion(each.reduceMotion);
        KeyablePanel& panel = shownPanel();
        // Applies the rule before the hop, so that in the second row the panel is already hidden
        // when the path is chosen. That row has reduced motion off, which leaves the hiding as the
        // only reason not to animate.
        controller().updateVisibility();
        controller().animateScreenHop(second(), ScreenDetector::signature(second()));
        EXPECT_FALSE(controller().isAnimatingScreenHop()) << each.name;
        EXPECT_EQ(panel.geometry(), QRect(1440 + 330, 0, 620, 300)) << each.name;
        EXPECT_EQ(panel.alpha(), each.alpha) << each.name;
        EXPECT_EQ(panel.hiddenByRule(), each.hidden) << each.name;
    }
}

TEST_F(PanelScreenHopTest, aPanelHiddenDuringTheHopLandsTransparent) {
    KeyablePanel& panel = shownPanel();
    controller().animateScreenHop(second(), ScreenDetector::signature(second()));
    // The rule takes hold in the middle of the hop. The landing has to respect it and end at alpha
    // 0, instead of bringing back the full opacity a shown panel lands with.
    settings()->set(true, "hideWhenNoSession");
    setCards(0, false);
    ASSERT_TRUE(runEventLoopUntil([&] { return !controller().isAnimatingScreenHop(); }, 10));
    EXPECT_TRUE(panel.hiddenByRule());
    EXPECT_EQ(panel.alpha(), 0);
}

// ===== The window and its rule hiding

TEST(PanelRuleHiding, hidesWithoutOrderingOutAndShowsOnlyWhatItHid) {
    FakePanelPlatform platform;
    KeyablePanel panel(QSize(200, 100));
    panel.show();

    PanelRuleHiding::apply(false, panel, platform);
    EXPECT_EQ(platform.accessibilityMarks, std::vector<bool>{}) << "showing a shown panel changes nothing";

    PanelRuleHiding::apply(true, panel, platform);
    EXPECT_TRUE(panel.hiddenByRule());
    EXPECT_FALSE(panel.canBecomeKey());
    EXPECT_EQ(panel.alpha(), 0);
    EXPECT_TRUE(panel.isAccessibilityHidden());
    EXPECT_FALSE(panel.contentItem()->isVisible()) << "nothing left to draw";

    // Takes the mark away behind the rule's back. Applying the same state again then is not a
    // plain repeat: it has to notice the lost mark and set it once more.
    panel.setAccessibilityHidden(false);
    PanelRuleHiding::apply(true, panel, platform);
    EXPECT_TRUE(panel.isAccessibilityHidden()) << "marked again when the mark was lost";

    // Hides the window itself and not by rule. Applying the rule orders it in again, since a panel
    // hidden by rule stays a visible window that is merely transparent.
    panel.hide();
    PanelRuleHiding::apply(true, panel, platform);
    EXPECT_TRUE(panel.isVisible()) << "a hidden panel stays ordered in";

    PanelRuleHiding::apply(false, panel, platform);
    EXPECT_FALSE(panel.hiddenByRule());
    EXPECT_TRUE(panel.canBecomeKey());
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_FALSE(panel.isAccessibilityHidden());
    // One entry per real change: marked on hiding, marked again after the mark was lost, and
    // cleared on showing. The repeat after panel.hide() adds none, because the mark was still
    // there.
    EXPECT_EQ(platform.accessibilityMarks, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(platform.orderedOut, 0);
}

TEST(KeyablePanel, isAFramelessToolWindowThatAClickNeverActivates) {
    KeyablePanel panel(QSize(300, 40));
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus}) {
        EXPECT_TRUE(panel.flags().testFlag(flag)) << flag;
    }
    // The mask cuts the hint flags away and leaves the window type, which has to equal Tool
    // exactly. A plain flag test could pass for other types, because Qt's type values share bits.
    EXPECT_EQ(panel.flags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(panel.color().alpha(), 0);
    EXPECT_EQ(panel.size(), QSize(300, 40));
}

TEST(PanelWindowIslandRegion, coversThePillTheOpenPanelOrNothing) {
    const QSize window(620, 875);
    // The arguments after the window size are the island's width, the bar's height, whether the
    // island is open and whether a rule hides it. Hiding wins over open.
    EXPECT_EQ(PanelIslandRegion::of(window, 200, 25, true, false), QRegion(QRect(0, 0, 620, 875))) << "open";
    EXPECT_EQ(PanelIslandRegion::of(window, 200, 25, false, true), QRegion()) << "hidden by rule";
    EXPECT_EQ(PanelIslandRegion::of(window, 200, 25, true, true), QRegion()) << "open and hidden by rule";

    struct Case {
        const char* name;
        double notchWidth;
        QRect covering;
    };
    // A pill of 200 starts at (620 - 200) / 2 = 210. One of 201 spans 209.5 to 410.5 and is
    // widened to whole pixels, 209 to 411, which makes 202. One wider than the window is cut to
    // the window.
    for (const Case& each : std::vector<Case>{
             {"closed", 200, QRect(210, 0, 200, 25)},
             {"an odd width rounds outwards", 201, QRect(209, 0, 202, 25)},
             {"wider than the window", 900, QRect(0, 0, 620, 25)},
         }) {
        const QRegion pill = PanelIslandRegion::of(window, each.notchWidth, 25, false, false);
        EXPECT_EQ(pill.boundingRect(), each.covering) << each.name;
        const QRect box = each.covering;
        // QRect's corner functions name the last pixel inside the rectangle, so these probes hit
        // the corner pixels themselves and not the ones beside them.
        EXPECT_TRUE(pill.contains(box.topLeft()) && pill.contains(box.topRight())) << each.name << ": square top";
        EXPECT_FALSE(pill.contains(box.bottomLeft()) || pill.contains(box.bottomRight())) << each.name << ": round below";
        EXPECT_TRUE(pill.contains(box.center()) && pill.contains(QPoint(box.left(), 12))) << each.name;
    }
}

TEST(PanelWindowIslandRegion, takesInATooltipBubbleOnlyWhileTheIslandIsClosedAndShown) {
    const QSize window(620, 875);
    // The half pixel is deliberate: x spans 250.5 to 370.5 and is widened to 250 to 371, so
    // columns 250 and 370 are the outermost ones that the probes below test. The bubble ends at 31
    // + 24 = 55, which gives the joint height.
    const QRectF bubble(250.5, 31, 120, 24);
    const QRegion closed = PanelIslandRegion::of(window, 200, 25, false, false);
    const QRegion tipped = PanelIslandRegion::of(window, 200, 25, false, false, bubble);
    EXPECT_EQ(tipped.boundingRect(), QRect(210, 0, 200, 55)) << "the pill and the bubble, rounded outwards";
    EXPECT_TRUE(tipped.contains(QPoint(250, 43)) && tipped.contains(QPoint(370, 43))) << "both sides' middles";
    EXPECT_FALSE(tipped.contains(QPoint(250, 31)) || tipped.contains(QPoint(370, 54))) << "round corners";
    // The bubble starts at 31, below the pill's 25, so cutting the region to the top 25 rows must
    // give back the closed pill unchanged.
    EXPECT_EQ(tipped.intersected(QRect(0, 0, 620, 25)), closed);
    EXPECT_EQ(PanelIslandRegion::of(window, 200, 25, true, false, bubble), QRegion(QRect(0, 0, 620, 875))) << "open";
    EXPECT_EQ(PanelIslandRegion::of(window, 200, 25, false, true, bubble), QRegion()) << "hidden by rule";
    EXPECT_EQ(PanelIslandRegion::of(window, 200, 25, false, false, QRectF()), closed) << "an empty bubble";
}

// Where nothing blends the window's transparent pixels, the open window is cut to what is drawn:
// an ask's short sheet leaves the rest of the window to the windows below.
TEST(PanelWindowIslandRegion, theOpenPanelIsItsSheetOnceItsHeightIsKnown) {
    const QSize window(620, 420);
    // The last argument is the sheet's height. Once it is known, the open region is the sheet and
    // no longer the whole window: 600 centred in 620 starts at 10, and 170.4 is rounded to 170.
    const QRegion sheet = PanelIslandRegion::of(window, 600, 25, true, false, std::nullopt, 170.4);
    EXPECT_EQ(sheet.boundingRect(), QRect(10, 0, 600, 170)) << "centred, to the nearest pixel";
    EXPECT_TRUE(sheet.contains(QPoint(10, 0)) && sheet.contains(QPoint(609, 0))) << "square along the top";
    EXPECT_TRUE(sheet.contains(QPoint(10, 100)) && sheet.contains(QPoint(300, 168))) << "the sides and the foot";
    EXPECT_FALSE(sheet.contains(QPoint(11, 169)) || sheet.contains(QPoint(608, 169))) << "round below";
    EXPECT_FALSE(sheet.contains(QPoint(300, 200))) << "nothing under the sheet";

    // The bubble reaches from 160 to 190 and so overlaps the sheet's foot at 170. The probe at 185
    // lies in the part that only the bubble covers.
    const QRectF bubble(500, 160, 100, 30);
    EXPECT_TRUE(PanelIslandRegion::of(window, 600, 25, true, false, bubble, 170.4).contains(QPoint(550, 185)))
        << "a tooltip below the sheet joins it";
    EXPECT_EQ(PanelIslandRegion::of(window, 600, 25, true, false, std::nullopt, 900).boundingRect(), QRect(10, 0, 600, 420))
        << "never beyond the window";
    EXPECT_EQ(PanelIslandRegion::of(window, 600, 25, true, true, bubble, 170), QRegion()) << "hidden by rule";
}

TEST(PanelPlatform, theQtOnlyPlatformReportsWhatItCannotKnow) {
    UnavailablePanelPlatform platform;
    // The answers are empty optionals, not 0 or an empty list, so a caller can tell an unknown
    // state from a desktop without windows.
    EXPECT_FALSE(platform.frontmostApplicationPid());
    EXPECT_FALSE(platform.onScreenWindows(true));
    EXPECT_FALSE(platform.observesPressesAnywhere());
    EXPECT_EQ(platform.screens().size(), currentScreens().size());

    QWindow window;
    window.resize(100, 50);
    EXPECT_FALSE(platform.setAccessibilityHidden(window, true));
    // A region with content becomes the window's mask, and the window goes on taking input inside
    // it. An empty region is expressed through the input flag instead, so clicks pass through the
    // whole window.
    platform.setIslandRegion(window, QRegion(10, 0, 30, 20));
    EXPECT_EQ(window.mask(), QRegion(10, 0, 30, 20));
    EXPECT_FALSE(window.flags().testFlag(Qt::WindowTransparentForInput));
    platform.setIslandRegion(window, QRegion());
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowTransparentForInput)) << "no island passes every click";
}

TEST_F(PanelWindowControllerTest, survivesAMoveWithItsWindowAndObservers) {
    settings()->set(true, "hideWhenNoSession");
    controller().showPanel();
    // The moved-from controller is destroyed right away, so what is checked next can only come
    // from the new one. The window and the observers must have gone over with the move, and
    // destroying the old object must not take them down.
    PanelWindowController moved(std::move(*made));
    made.reset();
    KeyablePanel* panel = moved.panel();
    ASSERT_NE(panel, nullptr);
    // The setting is already on, so it is turned off first; that makes the later true a real
    // change for the observers to report.
    settings()->set(false, "hideWhenNoSession");
    setCards(0, false);
    settings()->set(true, "hideWhenNoSession");
    EXPECT_TRUE(runEventLoopUntil([&] { return panel->hiddenByRule(); }, 10));
}

} // namespace
} // namespace torvel

#include "PanelWindowControllerTests.moc"

namespace torvel {
namespace {

// Tearing the panel down unmounts the completion card, whose card closes its rename popover through
// the store; the popover held the card's deadline, so the store folds the island: what it tells
// then must not reach the half-destroyed panel.
TEST_F(PanelWindowControllerTest, goesAwayWithoutTouchingItsOwnRemainsWhenItsCardsTellTheStoreOnTheWay) {
    shownPanel();
    setCards(1, false);
    // The id has to match a card that setCards made; its first working card is called working-0.
    store.setSurface(IslandSurface::completionCard("working-0"));
    QQuickItem* root = controller().hostingView()->rootItem();
    ASSERT_NE(root, nullptr);
    // Held in a std::function with a reference capture so that it can call itself. It walks the
    // visual children and counts items by object name, adding 1 for a match and 0 otherwise.
    const std::function<int(QQuickItem*)> cards = [&](QQuickItem* under) {
        int count = 0;
        for (QQuickItem* child : under->childItems())
            count += (child->objectName() == QStringLiteral("sessionCard")) + cards(child);
        return count;
    };
    ASSERT_TRUE(runEventLoopUntil([&] { return cards(root) == 1; }, 10)) << "the completion card shows its card";
    // The open popover holds the card's deadline, so the next call cannot fold the island yet. The
    // assertion after it makes sure of that, since the test is about the fold that closing the
    // popover releases.
    store.popovers().panelPopoverDidOpen(PanelPopover::rename("working-0"));
    store.completions().showNextCompletionOrCollapse();
    ASSERT_TRUE(store.completions().completionDeadlineHeldByPopover());
    // Counted just before the teardown, so a region handed out while the controller is being
    // destroyed shows up as a difference.
    const std::size_t regionsBefore = platform->islands.size();

    // Destroys the controller while the store and the platform live on. That lets the test see
    // both effects afterwards: the store has folded the island, and the platform was given no new
    // region.
    made.reset();

    EXPECT_EQ(store.surface(), IslandSurface::collapsed()) << "the unmounted popover let the deadline fold the island";
    EXPECT_EQ(platform->islands.size(), regionsBefore) << "no island region is handed out for a window that is going";
}

} // namespace
} // namespace torvel
