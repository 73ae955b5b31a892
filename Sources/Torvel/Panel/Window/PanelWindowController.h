#pragma once

#include "Torvel/Panel/Screens/MenuBarIconAvoidance.h"
#include "Torvel/Panel/Window/NotchPanelViewParameters.h"
#include "Torvel/Panel/Screens/PanelScreen.h"
#include "Torvel/Panel/Screens/PanelScreenKey.h"
#include "Torvel/Panel/Window/SessionObservationDriver.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMouseEvent;
class QWindow;

namespace torvel {

class AppState;
class KeyablePanel;
class MascotAnimationGate;
class NotchHostingView;
class PanelHeightBudget;
class PanelPlatform;

// The owner of the one notch panel window: it puts the window at the top of the chosen screen,
// sizes it from the height budget, rebuilds the root view when the screens or the notch settings
// change, moves the window between screens, hides it by rule (no session, full screen), collapses
// the open panel on a click elsewhere and tells the animation gate whether the panel is visible.
// Main thread only. Movable, so the app delegate can hold it by value; its timers, observers and
// the window stay with it through a move.
class PanelWindowController {
public:
    // What the controller reaches outside itself; tests hand in a fake platform and their own gate.
    struct Environment {
        // The platform of the app's desktop when none is given.
        std::shared_ptr<PanelPlatform> platform;
        MascotAnimationGate* gate = nullptr;
        // Other applications' menu-bar icons on a screen, for the icon avoidance.
        std::function<std::vector<MenuBarIconAvoidance::Range>(const PanelScreen& screen)> occupiedMenuBarRanges;
        SessionObservationDriver::Clock clock = SessionObservationDriver::monotonicClock();
    };

    static constexpr double sessionObservationCoalescing = 0.5;
    static constexpr int autoScreenPollMilliseconds = 5000;
    static constexpr int fullscreenExitPollMilliseconds = 1500;
    static constexpr int screenParametersSecondLookMilliseconds = 500;
    static constexpr double dragThreshold = 5;

    // Stores the store; creates nothing else.
    explicit PanelWindowController(AppState& appState);
    PanelWindowController(AppState& appState, Environment environment);
    // The controller the app delegate makes unless told otherwise: the real panel on this desktop.
    static PanelWindowController forThisDesktop(AppState& appState);

    PanelWindowController(PanelWindowController&& other) noexcept;
    PanelWindowController& operator=(PanelWindowController&& other) noexcept;
    PanelWindowController(const PanelWindowController&) = delete;
    PanelWindowController& operator=(const PanelWindowController&) = delete;
    ~PanelWindowController();

    // Builds the window and starts every observer. Called once, at launch; the panel starts shown.
    void showPanel();
    bool isPanelWindow(const QWindow* window) const;
    // Whether the current press dragged the panel, so it is no click on the island.
    bool pressMovedPanel() const;

    // ===== State, read by the app and by tests
    KeyablePanel* panel() const;
    NotchHostingView* hostingView() const;
    PanelHeightBudget& heightBudget() const;
    PanelPlatform& platform() const;
    bool fullscreenLatch() const;
    bool isAnimatingScreenHop() const;
    bool isDraggingPanel() const;
    const std::string& lastChosenScreenSignature() const;
    const std::optional<PanelScreenKey>& lastBuiltScreenKey() const;
    bool isAutoScreenPolling() const;
    bool isPollingFullscreenExit() const;

    // ===== Visibility and full screen (PanelWindowController.cpp)
    void updateVisibility();
    bool isActiveSpaceFullscreen() const;
    void startFullscreenExitPoller();
    // Whether full screen has ended.
    bool fullscreenExitCheck();
    void gateDidChange(bool awake);
    // Whether it found the window lost by the desktop and brought it back.
    bool healGhostPanelIfNeeded();
    // The desktop's notifications, each run after the event that caused it.
    void activeSpaceDidChange();
    void applicationDidActivate();
    // A press anywhere while a completion card or the session list is open collapses the island.
    void pointerPressedAnywhere();

    // ===== Frame geometry (PanelWindowController+Frame.cpp)
    QSizeF panelSize(const PanelScreen& screen) const;
    QRectF panelFrame(const PanelScreen& screen) const;
    PanelScreen chosenScreen() const;
    // The screen the window is on now, by the largest overlap.
    PanelScreen panelScreen() const;
    void refreshFrameIfChanged();
    void windowDidMove();

    // ===== Screen changes and rebuilds (PanelWindowController+Rebuild.cpp)
    NotchPanelViewParameters makeRootView(const PanelScreen& screen) const;
    std::unique_ptr<NotchHostingView> makeHostingView(const PanelScreen& screen) const;
    void rebuildForCurrentScreen(const PanelScreen& screen);
    bool rebuildIfScreenKeyChanged();
    void screenParametersDidChange();
    void settingsDidChange();
    void configureAutoScreenPolling();

    // ===== Screen hop (PanelWindowController+Hop.cpp)
    void animateScreenHop(const PanelScreen& to, const std::string& signature);

private:
    struct Live;

    void observeScreenParameters();
    void observeSettingsChanges();
    void setupHorizontalDragMonitor();
    bool dragEvent(QWindow& window, const QMouseEvent& event);
    void updateIslandRegion();
    // A closed island gives the keyboard back to the window that had it.
    void keyboardFollowsSurface();
    void setPanelFrame(const QRectF& frame);
    void hopStageJump(const std::string& signature, QRectF targetFrame, QRectF incoming);
    void hopStageDrop(const std::string& signature, QRectF targetFrame);
    std::vector<PanelScreen> screens() const;
    std::optional<PanelScreen> mainScreen() const;
    double topBarHeight(const PanelScreen& screen) const;

    // Runs `work` with the controller, wherever it moved, while it exists.
    std::function<void()> weakly(std::function<void(PanelWindowController&)> work) const;
    // A call that runs `work` on a later turn of the main event loop, while the controller exists.
    std::function<void()> queued(std::function<void(PanelWindowController&)> work) const;
    void later(std::function<void(PanelWindowController&)> work) const;

    std::unique_ptr<Live> live;
};

} // namespace torvel
