/*
 * Builds the panel's view for a screen and decides when it has to be built again. Display changes,
 * settings changes and the screen poller all lead here, and rebuildForCurrentScreen does the
 * shared work: it refreshes or replaces the view, records which screen and layout it was built
 * for, and then sets the frame and island region. Those records are what later checks compare
 * against. Display and settings changes leave the rebuild out while a screen hop is animating, and
 * the poller starts no second hop.
 */
#include "Torvel/Panel/Window/PanelWindowController+State.h"

#include "TorvelCore/Panel/NotchHeightMode.h"
#include "Torvel/Panel/Screens/ScreenDetector.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <cmath>
#include <string_view>

namespace torvel {

namespace {

// Every setting the panel's frame, visibility or build depends on.
constexpr std::string_view observedSettings[] = {
    "displayChoice",     "notchHeightMode",     "customNotchHeight",   "hideWhenNoSession",     "hideInFullscreen",
    "maxVisibleSessions", "allowHorizontalDrag", "panelHorizontalOffset", "avoidMenuBarIcons",
};

// Heights closer than this count as equal: 37 to 37.0005 is no change, 37 to 37.5 rebuilds the
// panel.
constexpr double customHeightEpsilon = 0.001;

// The settings whose change calls for a rebuild; the other observed keys only need visibility and
// frame looked at again.
struct ScreenSettings {
    std::string displayChoice;
    std::string notchHeightMode;
    double customNotchHeight = 37;
};

ScreenSettings readScreenSettings() {
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    ScreenSettings settings;
    settings.displayChoice = defaults->stringForKey("displayChoice").value_or("auto");
    // An unrecognised mode falls back to matchNotch and is stored as that mode's raw value, so
    // replacing one unrecognised value with another compares equal and causes no rebuild.
    const NotchHeightMode mode = NotchHeightModes::fromRaw(defaults->stringForKey("notchHeightMode").value_or(""))
                                     .value_or(NotchHeightMode::matchNotch);
    settings.notchHeightMode = std::string(NotchHeightModes::rawValue(mode));
    // Asking for the object first tells a missing key from a stored number, so the default of 37
    // stays only when nothing is stored.
    if (defaults->objectForKey("customNotchHeight")) settings.customNotchHeight = defaults->doubleForKey("customNotchHeight");
    return settings;
}

const char* word(bool value) {
    return value ? "true" : "false";
}

} // namespace

// The view gets plain pointers to the store and to the host and height budget that Live owns. Live
// declares those two before hostingView, so they are destroyed after it.
NotchPanelViewParameters PanelWindowController::makeRootView(const PanelScreen& screen) const {
    NotchPanelViewParameters root;
    root.appState = &live->appState;
    root.hasNotch = screen.hasNotch();
    root.notchHeight = topBarHeight(screen);
    root.notchW = ScreenDetector::notchWidth(screen);
    root.screenWidth = screen.frame.width();
    root.menusActive = true;
    root.panelHost = live->host.get();
    root.heightBudget = live->heightBudget.get();
    return root;
}

std::unique_ptr<NotchHostingView> PanelWindowController::makeHostingView(const PanelScreen& screen) const {
    // One engine is made for the first view and reused by later ones, since it has to outlive
    // them.
    if (!live->engine) {
        live->engine = std::make_unique<QQmlEngine>();
        // Where the app's view modules sit, so one module's views can import another's.
        live->engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    auto view = std::make_unique<NotchHostingView>(*live->engine, makeRootView(screen));
    // The island's region follows its width, so the wings are drawn and take clicks.
    QObject::connect(view.get(), &NotchHostingView::islandChanged, view.get(),
                     weakly([](PanelWindowController& self) { self.updateIslandRegion(); }));
    return view;
}

void PanelWindowController::rebuildForCurrentScreen(const PanelScreen& screen) {
    Live& state = *live;
    if (!state.panel) return;
    // When the panel already shows our view, new parameters are enough and the view object, with
    // its connections, is kept. Otherwise a new view is made and handed to the window.
    if (state.hostingView && state.panel->contentView() == state.hostingView.get()) {
        state.hostingView->setRootView(makeRootView(screen));
        state.hoverLog.info("hover panel=rebuilt in-place=true");
    } else {
        state.hostingView = makeHostingView(screen);
        state.panel->setContentView(state.hostingView.get());
        // A panel hidden by a rule is marked hidden for accessibility as well; testing the flag
        // first keeps the platform from being told twice.
        if (state.panel->hiddenByRule() && !state.panel->isAccessibilityHidden()) {
            state.panel->setAccessibilityHidden(true);
            platform().setAccessibilityHidden(*state.panel, true);
        }
        state.hoverLog.info("hover panel=rebuilt in-place=false");
    }
    // The signature is what the hop checks compare, the key what rebuildIfScreenKeyChanged
    // compares; without these two the same change would be acted on again.
    state.lastChosenScreenSignature = ScreenDetector::signature(screen);
    state.lastBuiltScreenKey = PanelScreenKey::of(screens());
    // Framed for the screen it was rebuilt for, so a rebuild for another screen also moves it there.
    setPanelFrame(panelFrame(screen));
    // Forgetting the last region makes updateIslandRegion hand it to the platform even when the
    // rebuilt panel has the same one as before.
    state.islandRegion.reset();
    updateIslandRegion();
}

// Returns true only when it rebuilt. A key never recorded counts as changed. During a hop it does
// nothing, and the hop's own rebuild records the key.
bool PanelWindowController::rebuildIfScreenKeyChanged() {
    Live& state = *live;
    if (!state.panel || state.isAnimatingScreenHop) return false;
    const PanelScreenKey key = PanelScreenKey::of(screens());
    if (state.lastBuiltScreenKey && *state.lastBuiltScreenKey == key) return false;
    rebuildForCurrentScreen(chosenScreen());
    return true;
}

void PanelWindowController::screenParametersDidChange() {
    // The first look happens at once, and its result is carried into the second look so that both
    // count when the ordering is decided.
    const bool atPost = rebuildIfScreenKeyChanged();
    // Some display changes show in the screens' geometry only a moment after the notification.
    QTimer::singleShot(screenParametersSecondLookMilliseconds, live.get(), weakly([atPost](PanelWindowController& self) {
                           Live& state = *self.live;
                           const bool late = self.rebuildIfScreenKeyChanged();
                           // The number of screens may have changed, and polling runs only with
                           // two or more.
                           self.configureAutoScreenPolling();
                           std::string ordering;
                           if (atPost || late) {
                               ordering = "reasserted";
                               if (state.panel && !state.isAnimatingScreenHop) {
                                   // The window is taken off screen first and updateVisibility
                                   // then applies the hiding rules afresh, so a panel that a rule
                                   // hides is not simply put back.
                                   if (state.panel->isVisible()) self.platform().orderOut(*state.panel);
                                   self.updateVisibility();
                               }
                           } else {
                               // With no rebuild in either look, the lighter checks are enough:
                               // the frame, and whether the window is really on screen.
                               self.refreshFrameIfChanged();
                               ordering = self.healGhostPanelIfNeeded() ? "ghost-healed" : "kept";
                           }
                           state.hoverLog.info(std::string("hover panel=screen-params rebuilt=") +
                                               word(atPost || late) + " atPost=" + word(atPost) +
                                               " late=" + word(late) + " ordering=" + ordering);
                       }));
}

void PanelWindowController::observeSettingsChanges() {
    Live& state = *live;
    // The current values are recorded before observing starts, so the first notification is
    // compared with real settings and not with the defaults in Live.
    const ScreenSettings settings = readScreenSettings();
    state.lastDisplayChoice = settings.displayChoice;
    state.lastNotchHeightMode = settings.notchHeightMode;
    state.lastCustomNotchHeight = settings.customNotchHeight;

    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    QPointer<Live> guard(&state);
    const std::function<void()> changed = queued([](PanelWindowController& self) {
        // Cleared before the work, so a setting written while settingsDidChange runs can queue
        // another pass.
        self.live->settingsChangePending = false;
        self.settingsDidChange();
    });
    for (std::string_view key : observedSettings) {
        // Observers are called on the writing thread; the work runs on the main thread, once for
        // all the keys one turn of the event loop changed.
        state.settingsObservers.push_back(defaults->observe(std::string(key), [guard, changed](const auto&) {
            // The application object is the context, so the inner function runs on its thread and
            // the guard is tested there, not on the writing thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, changed] {
                    // Three keys written in one turn post three of these calls: the first sets the
                    // flag and queues the work behind the others, the next two return here, and
                    // settingsDidChange runs once.
                    if (!guard || guard->settingsChangePending) return;
                    guard->settingsChangePending = true;
                    changed();
                },
                Qt::QueuedConnection);
        }));
    }
}

void PanelWindowController::settingsDidChange() {
    Live& state = *live;
    const ScreenSettings settings = readScreenSettings();
    if (settings.displayChoice != state.lastDisplayChoice) {
        state.lastDisplayChoice = settings.displayChoice;
        // During a hop the new choice is recorded but the rebuild is left out, since it would set
        // the frame the tween is moving.
        if (!state.isAnimatingScreenHop) rebuildForCurrentScreen(chosenScreen());
        // Polling belongs to the automatic choice alone, so it has to start or stop along with
        // this setting.
        configureAutoScreenPolling();
    } else if (settings.notchHeightMode != state.lastNotchHeightMode ||
               std::abs(settings.customNotchHeight - state.lastCustomNotchHeight) > customHeightEpsilon) {
        state.lastNotchHeightMode = settings.notchHeightMode;
        state.lastCustomNotchHeight = settings.customNotchHeight;
        if (!state.isAnimatingScreenHop) rebuildForCurrentScreen(chosenScreen());
    } else {
        // Reached for keys such as hideInFullscreen or maxVisibleSessions, which the comparison
        // above does not cover.
        updateVisibility();
        refreshFrameIfChanged();
    }
}

void PanelWindowController::configureAutoScreenPolling() {
    Live& state = *live;
    // The old timer goes first, so each early return below leaves polling off: a fixed display, a
    // sleeping gate or a single screen.
    state.autoScreenPoller.reset();
    const bool automatic = SettingsStore::defaults()->stringForKey("displayChoice").value_or("auto") == "auto";
    if (!automatic || !state.gate->isAwake() || screens().size() < 2) return;
    state.autoScreenPoller = std::make_unique<QTimer>();
    state.autoScreenPoller->setInterval(autoScreenPollMilliseconds);
    // A coarse timer may fire up to a twentieth of the interval late, the tolerance asked for.
    state.autoScreenPoller->setTimerType(Qt::CoarseTimer);
    QObject::connect(state.autoScreenPoller.get(), &QTimer::timeout, &state, weakly([](PanelWindowController& self) {
                         if (self.live->isAnimatingScreenHop) return;
                         const PanelScreen screen = self.chosenScreen();
                         const std::string signature = ScreenDetector::signature(screen);
                         // A hop starts only when the chosen screen differs from the one last
                         // recorded; the hop's rebuild updates that record, which ends the
                         // difference.
                         if (signature != self.live->lastChosenScreenSignature) self.animateScreenHop(screen, signature);
                     }));
    state.autoScreenPoller->start();
}

} // namespace torvel
