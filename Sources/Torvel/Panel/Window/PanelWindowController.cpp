/*
 * Creates the panel window and keeps its visibility, clickable region and keyboard in step with
 * the app. showPanel builds the window once and connects it to the store, the settings, the
 * animation gate and the platform; events from these then mostly end in updateVisibility,
 * updateIslandRegion or a screen hop. All state sits in Live, and deferred work holds Live weakly
 * and finds the controller through its owner pointer, so the controller can be moved or destroyed
 * while work is pending. The fullscreen latch remembers that a fullscreen window was seen until a
 * later check finds it gone.
 */
#include "Torvel/Panel/Window/PanelWindowController.h"

#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "Torvel/Panel/Window/PanelIslandRegion.h"
#include "Torvel/Panel/Window/PanelRuleHiding.h"
#include "Torvel/Panel/Window/PanelWindowController+State.h"
#include "Torvel/Store/AppState.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>

namespace torvel {

namespace {

// Finds the Qt screen whose geometry equals the panel screen's frame exactly. Without a match the
// list is empty, so no part of the menu bar counts as occupied.
std::vector<MenuBarIconAvoidance::Range> occupiedRangesOnQtScreen(const PanelScreen& screen) {
    for (const QScreen* candidate : QGuiApplication::screens()) {
        if (candidate && QRectF(candidate->geometry()) == screen.frame)
            return MenuBarIconAvoidance::occupiedMenuBarRanges(*candidate);
    }
    return {};
}

} // namespace

// The platform and gate are read from the environment member, not from the argument that was just
// moved from. This works because Live declares environment before both; reordering the fields
// would break it. Without a given gate the shared one is used.
PanelWindowController::Live::Live(PanelWindowController& owner, AppState& appState, Environment givenEnvironment)
    : owner(&owner), appState(appState), environment(std::move(givenEnvironment)),
      platform(environment.platform), gate(environment.gate ? environment.gate : &MascotAnimationGate::shared()) {
    if (!environment.occupiedMenuBarRanges) environment.occupiedMenuBarRanges = &occupiedRangesOnQtScreen;
}

PanelWindowController::Live::~Live() {
    // Nothing deferred or observed reaches the controller once its state goes: the views that go
    // below still tell the store, and what the store tells back would meet a half-destroyed panel.
    owner = nullptr;
    // The platform's handlers hold this guard weakly, so nothing it tells later reaches the controller.
    settingsObservers.clear();
    // The gate may be the shared one and live longer than this object, so its connection is cut
    // here.
    QObject::disconnect(gateObserver);
    // The panel is a member and is destroyed after this body ends, so its last events must no
    // longer be filtered through a Live that is going away.
    if (panel) panel->removeEventFilter(this);
}

PanelWindowController::PanelWindowController(AppState& appState) : PanelWindowController(appState, Environment{}) {}

PanelWindowController::PanelWindowController(AppState& appState, Environment environment)
    : live(std::make_unique<Live>(*this, appState, std::move(environment))) {}

PanelWindowController PanelWindowController::forThisDesktop(AppState& appState) {
    return PanelWindowController(appState);
}

// Connections and queued work hold Live, which keeps its address, so pointing owner at the new
// controller is all a move needs. The controller moved from is left without state, and most
// methods must not be called on it.
PanelWindowController::PanelWindowController(PanelWindowController&& other) noexcept : live(std::move(other.live)) {
    if (live) live->owner = this;
}

PanelWindowController& PanelWindowController::operator=(PanelWindowController&& other) noexcept {
    if (this == &other) return *this;
    // The state held until now is destroyed here, and its panel, timers and observers go with it.
    live = std::move(other.live);
    if (live) live->owner = this;
    return *this;
}

// Defaulted here because Live is a complete type in this file, which unique_ptr needs in order to
// delete it.
PanelWindowController::~PanelWindowController() = default;

// Wraps work so that it does nothing once the state is gone. Both tests are needed: the QPointer
// clears only in QObject's own destructor, after Live's members have been destroyed, and the null
// owner covers the time until then.
std::function<void()> PanelWindowController::weakly(std::function<void(PanelWindowController&)> work) const {
    QPointer<Live> guard(live.get());
    return [guard, work = std::move(work)] {
        if (guard && guard->owner) work(*guard->owner);
    };
}

// Posts the work to Live's thread for a later turn of the event loop, even when called from that
// thread. Life is checked when the call is made and again, through weakly, when it runs.
std::function<void()> PanelWindowController::queued(std::function<void(PanelWindowController&)> work) const {
    QPointer<Live> guard(live.get());
    return [guard, body = weakly(std::move(work))] {
        if (guard) QMetaObject::invokeMethod(guard.data(), body, Qt::QueuedConnection);
    };
}

void PanelWindowController::later(std::function<void(PanelWindowController&)> work) const {
    // A controller that was moved from has no state, and the work is then dropped.
    if (live) queued(std::move(work))();
}

// Null until showPanel has run. Live keeps ownership, so callers only borrow the pointer.
KeyablePanel* PanelWindowController::panel() const { return live->panel.get(); }
NotchHostingView* PanelWindowController::hostingView() const { return live->hostingView.get(); }
PanelHeightBudget& PanelWindowController::heightBudget() const { return *live->heightBudget; }
bool PanelWindowController::fullscreenLatch() const { return live->fullscreenLatch; }
bool PanelWindowController::isAnimatingScreenHop() const { return live->isAnimatingScreenHop; }
bool PanelWindowController::isDraggingPanel() const { return live->isDraggingPanel; }
bool PanelWindowController::pressMovedPanel() const { return live->host->pressMovedPanel(); }
const std::string& PanelWindowController::lastChosenScreenSignature() const { return live->lastChosenScreenSignature; }
const std::optional<PanelScreenKey>& PanelWindowController::lastBuiltScreenKey() const {
    return live->lastBuiltScreenKey;
}
// The timer's existence is the polling state: stopping resets the pointer instead of leaving a
// stopped timer behind.
bool PanelWindowController::isAutoScreenPolling() const { return live->autoScreenPoller != nullptr; }
bool PanelWindowController::isPollingFullscreenExit() const { return live->fullscreenPoller != nullptr; }

// The platform is made on first use unless the environment supplied one, and the same one serves
// from then on.
PanelPlatform& PanelWindowController::platform() const {
    if (!live->platform) live->platform = PanelPlatform::forApplication();
    return *live->platform;
}

bool PanelWindowController::isPanelWindow(const QWindow* window) const {
    return live && window && window == live->panel.get();
}

void PanelWindowController::showPanel() {
    // A second call does nothing, which keeps the connections and observers below from being made
    // twice.
    if (live->panel) return;
    Live& state = *live;

    // The window and its root view, for the chosen screen.
    const PanelScreen screen = chosenScreen();
    state.hostingView = makeHostingView(screen);
    const QSizeF size = panelSize(chosenScreen());
    state.panel = std::make_unique<KeyablePanel>(size.toSize());
    platform().preparePanelWindow(*state.panel);
    state.panel->setContentView(state.hostingView.get());
    // A view that failed to load is only logged; the window is still set up and shown.
    if (!state.hostingView->failure().empty())
        state.hoverLog.error("hover panel=root-failed error=" + state.hostingView->failure());

    // Recorded before polling and observing begin, so their first look finds nothing changed
    // unless the screens really did.
    state.lastChosenScreenSignature = ScreenDetector::signature(screen);
    state.lastBuiltScreenKey = PanelScreenKey::of(screens());

    setupHorizontalDragMonitor();
    // The panel is the context of this connection and those that follow it, so they end with the
    // window, while weakly guards the controller's side.
    QObject::connect(state.panel.get(), &QWindow::yChanged, state.panel.get(), weakly([](auto& self) {
                         self.windowDidMove();
                     }));
    QObject::connect(state.panel.get(), &QWindow::widthChanged, state.panel.get(), weakly([](auto& self) {
                         self.updateIslandRegion();
                     }));
    QObject::connect(state.panel.get(), &QWindow::heightChanged, state.panel.get(), weakly([](auto& self) {
                         self.updateIslandRegion();
                     }));
    // The island region follows the surface at once, so the first click on an opened panel lands.
    QObject::connect(&state.appState, &AppState::surfaceChanged, state.panel.get(), weakly([](auto& self) {
                         self.updateIslandRegion();
                         self.keyboardFollowsSurface();
                     }));
    // The keyboard comes with a press into the panel (Control-Z and the arrows work in the open
    // list), never while a rule hides it; it goes back when the island closes.
    QObject::connect(state.panel.get(), &KeyablePanel::pressedInside, state.panel.get(), weakly([](auto& self) {
                         Live& live = *self.live;
                         if (!live.panel || !live.panel->canBecomeKey()) return;
                         self.platform().takeKeyboard(*live.panel);
                     }));

    // Placed and shown whether or not the app is active.
    const std::optional<PanelScreen> placed = ScreenDetector::screen(state.lastChosenScreenSignature, screens());
    // The screen is looked up again by its signature; if it is no longer there, the panel goes to
    // the screen chosen now.
    setPanelFrame(panelFrame(placed.value_or(chosenScreen())));
    // The frame and region are set before the window is ordered front, so it appears in its place
    // with its clickable area ready.
    updateIslandRegion();
    platform().orderFront(*state.panel);

    // The animation gate learns that the panel shows, and the panel follows the gate's sleep.
    state.gate->setPanelVisible(true);
    state.gateWasAwake = state.gate->isAwake();
    // The gate is asked when the queued work runs, not when the signal fires, so several quick
    // flips all deliver the latest state.
    const std::function<void()> deliverAwake =
        queued([](PanelWindowController& self) { self.gateDidChange(self.live->gate->isAwake()); });
    state.gateObserver = QObject::connect(state.gate, &MascotAnimationGate::isAwakeChanged, &state, deliverAwake);
    // Delivered once by hand, so a gate that falls asleep while the panel is being set up is still
    // noticed.
    deliverAwake();

    // The screens, the workspace and presses anywhere, all told by the platform.
    observeScreenParameters();

    // Visibility and frame follow the store and the height budget, coalesced.
    const AppState& store = state.appState;
    const PanelHeightBudget& budget = *state.heightBudget;
    const SessionObservationDriver::Track panelTracking = SessionObservationDriver::panelTracking(store, budget);
    // The tracking function is copied into the driver, but the store is held by reference and must
    // outlive it.
    state.sessionObserver = std::make_unique<SessionObservationDriver>(
        sessionObservationCoalescing,
        [panelTracking, &store](SessionObservationDriver& driver) {
            panelTracking(driver);
            // The counts the visibility rules read change in the store's derived refresh.
            driver.watch(&store, &AppState::activeSessionCountChanged);
            driver.watch(&store, &AppState::firedReminderStandsChanged);
        },
        weakly([](PanelWindowController& self) {
            self.updateVisibility();
            self.refreshFrameIfChanged();
        }),
        state.environment.clock);
    state.sessionObserver->start();

    observeSettingsChanges();
    // Comes after the gate is told that the panel shows, because polling starts only while the
    // gate is awake.
    configureAutoScreenPolling();
}

// Handlers are queued, so the platform's callback returns before the controller acts, and they
// hold Live weakly, so a late one does nothing.
void PanelWindowController::observeScreenParameters() {
    PanelPlatform::Handlers handlers;
    handlers.screenParametersChanged = queued([](auto& self) { self.screenParametersDidChange(); });
    handlers.activeSpaceChanged = queued([](auto& self) { self.activeSpaceDidChange(); });
    handlers.applicationActivated = queued([](auto& self) { self.applicationDidActivate(); });
    handlers.pointerPressedAnywhere = queued([](auto& self) { self.pointerPressedAnywhere(); });
    platform().watch(std::move(handlers));
    if (!platform().observesPressesAnywhere())
        live->hoverLog.info("hover panel=click-outside unavailable platform=" + platform().name());
}

void PanelWindowController::updateVisibility() {
    Live& state = *live;
    if (!state.panel) return;
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    const bool fullscreenRule = defaults->boolForKey("hideInFullscreen") && state.fullscreenLatch;
    // No sessions alone does not hide the panel: with a count of 0 and a fired reminder still
    // standing, it stays.
    const bool noSessionRule = defaults->boolForKey("hideWhenNoSession") && state.appState.activeSessionCount() == 0 &&
                               !state.appState.firedReminderStands();
    const bool hidden = fullscreenRule || noSessionRule;
    // The rule is applied before the region is worked out, because the region depends on
    // hiddenByRule.
    PanelRuleHiding::apply(hidden, *state.panel, platform());
    updateIslandRegion();
    if (hidden) {
        // The gate is told only when the value changes, since this method runs on many events and
        // setting the same value again would be needless.
        if (state.gate->isPanelVisible()) state.gate->setPanelVisible(false);
    } else if (!state.gate->isPanelVisible()) {
        // Turning visible starts a fresh epoch in the gate.
        state.gate->setPanelVisible(true);
    }
}

// Works out which part of the window belongs to the island from its size, the view's measurements,
// the open surface and the hiding rule. It can be called after anything that may affect these,
// because an unchanged region ends at the comparison.
void PanelWindowController::updateIslandRegion() {
    Live& state = *live;
    if (!state.panel || !state.hostingView) return;
    const NotchPanelViewParameters& root = state.hostingView->rootView();
    const QRegion region = PanelIslandRegion::of(state.panel->size(), state.hostingView->islandWidth(), root.notchHeight,
                                                 state.appState.surface().isOpen(), state.panel->hiddenByRule(),
                                                 state.hostingView->tooltipBubble(), state.hostingView->islandHeight());
    // Before the first call and after a rebuild the stored region is empty, which never equals a
    // computed one, so the platform is told.
    if (state.islandRegion == region) return;
    state.islandRegion = region;
    platform().setIslandRegion(*state.panel, region);
}

// Says whether the frontmost app has a normal-layer window at least as large as the chosen screen.
// An unknown frontmost app, this app itself or an unavailable window list all give false.
bool PanelWindowController::isActiveSpaceFullscreen() const {
    const std::optional<std::int64_t> frontmost = platform().frontmostApplicationPid();
    if (!frontmost || *frontmost == platform().ownPid()) return false;
    const PanelScreen screen = chosenScreen();
    const std::optional<std::vector<PanelPlatform::WindowInfo>> windows = platform().onScreenWindows(true);
    if (!windows) return false;
    for (const PanelPlatform::WindowInfo& window : *windows) {
        if (window.ownerPid != frontmost || window.layer != PanelPlatform::normalLayer) continue;
        // On a screen of 1440 by 900, a window of 1440 by 900 counts and one of 1440 by 875 does
        // not.
        if (window.bounds.width() >= screen.frame.width() && window.bounds.height() >= screen.frame.height())
            return true;
    }
    return false;
}

void PanelWindowController::startFullscreenExitPoller() {
    Live& state = *live;
    // Any running poller is replaced, and none starts while the gate sleeps; gateDidChange looks
    // at the latch again on waking.
    state.fullscreenPoller.reset();
    if (!state.gate->isAwake()) return;
    state.fullscreenPoller = std::make_unique<QTimer>();
    state.fullscreenPoller->setInterval(fullscreenExitPollMilliseconds);
    state.fullscreenPoller->setTimerType(Qt::PreciseTimer);
    QObject::connect(state.fullscreenPoller.get(), &QTimer::timeout, &state,
                     weakly([](auto& self) { self.fullscreenExitCheck(); }));
    state.fullscreenPoller->start();
}

// Returns true when the fullscreen window is gone. The latch is cleared before updateVisibility
// because the fullscreen rule reads it; while the window remains, nothing changes and the poller
// goes on.
bool PanelWindowController::fullscreenExitCheck() {
    if (isActiveSpaceFullscreen()) return false;
    live->fullscreenLatch = false;
    updateVisibility();
    live->fullscreenPoller.reset();
    return true;
}

// Acts only on a change from awake to asleep or back; a repeated value just falls through to the
// last branch.
void PanelWindowController::gateDidChange(bool awake) {
    Live& state = *live;
    if (state.gateWasAwake && !awake) {
        state.gateWasAwake = false;
        // Both pollers stop during sleep, but the latch is kept so that waking knows there is a
        // fullscreen state to check.
        state.autoScreenPoller.reset();
        state.fullscreenPoller.reset();
    } else if (!state.gateWasAwake && awake) {
        state.gateWasAwake = true;
        configureAutoScreenPolling();
        // Fullscreen may have ended during sleep, so it is checked at once and the poller starts
        // only if it has not.
        if (state.fullscreenLatch && !fullscreenExitCheck()) startFullscreenExitPoller();
    } else {
        state.gateWasAwake = awake;
    }
}

// Handles a panel that Qt reports as visible but the system's window list does not contain. It is
// taken off screen and updateVisibility decides afresh. A hop in progress or an unavailable list
// leaves the panel alone.
bool PanelWindowController::healGhostPanelIfNeeded() {
    Live& state = *live;
    if (!state.panel || !state.panel->isVisible() || state.isAnimatingScreenHop) return false;
    const std::optional<std::vector<PanelPlatform::WindowInfo>> windows = platform().onScreenWindows(false);
    if (!windows) return false;
    const std::optional<std::uint64_t> number = platform().windowNumber(*state.panel);
    for (const PanelPlatform::WindowInfo& window : *windows) {
        if (number && window.number == *number) return false;
    }
    platform().orderOut(*state.panel);
    updateVisibility();
    return true;
}

void PanelWindowController::activeSpaceDidChange() {
    Live& state = *live;
    if (!state.isAnimatingScreenHop) {
        const PanelScreen screen = chosenScreen();
        const std::string signature = ScreenDetector::signature(screen);
        // The hop check comes before the fullscreen check, so the panel follows the chosen screen
        // even when a rule is about to hide it.
        if (signature != state.lastChosenScreenSignature) animateScreenHop(screen, signature);
    }
    if (isActiveSpaceFullscreen()) {
        // Set before updateVisibility, which hides the panel only if the latch is already on; the
        // poller then watches for the end of fullscreen.
        state.fullscreenLatch = true;
        updateVisibility();
        startFullscreenExitPoller();
        return;
    }
    // Leaving fullscreen through a space change makes the exit poller unnecessary, so it goes
    // together with the latch.
    if (state.fullscreenLatch) {
        state.fullscreenLatch = false;
        state.fullscreenPoller.reset();
    }
    updateVisibility();
    // Comes last, because it judges whether the panel is visible and the rules have to settle that
    // first.
    healGhostPanelIfNeeded();
}

void PanelWindowController::applicationDidActivate() {
    Live& state = *live;
    if (!state.isAnimatingScreenHop) {
        const PanelScreen screen = chosenScreen();
        const std::string signature = ScreenDetector::signature(screen);
        if (signature != state.lastChosenScreenSignature) animateScreenHop(screen, signature);
    }
    // While the latch is set, visibility is left to the space change and the exit check, which are
    // the ones that clear it.
    if (!state.fullscreenLatch) updateVisibility();
}

void PanelWindowController::keyboardFollowsSurface() {
    Live& state = *live;
    // Only a collapsed island gives the keyboard back; moving from one open surface to another
    // keeps it.
    if (!state.panel || state.appState.surface().kind() != IslandSurface::Kind::collapsed) return;
    platform().giveKeyboardBack(*state.panel);
}

void PanelWindowController::pointerPressedAnywhere() {
    Live& state = *live;
    // Only a completion card or the session list can be closed by a press elsewhere; a collapsed
    // island has nothing to close.
    switch (state.appState.surface().kind()) {
    case IslandSurface::Kind::collapsed:
    case IslandSurface::Kind::approvalCard:
    case IslandSurface::Kind::questionCard:
        // An open ask is never dismissed by a click elsewhere.
        return;
    case IslandSurface::Kind::completionCard:
    case IslandSurface::Kind::sessionList:
        break;
    }
    const QPointF pointer = platform().pointerLocation();
    // The whole window rectangle counts as inside, not just the drawn island.
    if (state.panel && QRectF(state.panel->geometry()).contains(pointer)) return;
    // A press in another window of this app is not a click elsewhere.
    if (const QWindow* under = QGuiApplication::topLevelAt(pointer.toPoint()); under && under != state.panel.get())
        return;
    // Collapsing closes only what shows now, so the completion queue is cancelled along with it.
    state.appState.setSurface(IslandSurface::collapsed());
    state.appState.cancelCompletionQueue();
}

} // namespace torvel
