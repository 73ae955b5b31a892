#pragma once

// The controller's state, shared by its topic files only.

#include "Torvel/Creatures/MascotAnimationGate.h"
#include "Torvel/Panel/Height/PanelHeightBudget.h"
#include "Torvel/Panel/Window/KeyablePanel.h"
#include "Torvel/Panel/Window/NotchHostingView.h"
#include "Torvel/Panel/Window/PanelHost.h"
#include "Torvel/Panel/Window/PanelPlatform.h"
#include "Torvel/Panel/Window/PanelWindowController.h"
#include "Torvel/Panel/Window/SessionObservationDriver.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Settings/UserDefaults.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// The guard every deferred piece of work holds weakly; it also filters the panel's mouse events
// for the horizontal drag.
struct PanelWindowController::Live : QObject {
    Live(PanelWindowController& owner, AppState& appState, Environment environment);
    ~Live() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    PanelWindowController* owner = nullptr;
    AppState& appState;
    Environment environment;
    std::shared_ptr<PanelPlatform> platform;
    MascotAnimationGate* gate = nullptr;
    Log hoverLog{"Hover"};

    // Declared before the views and the window, so it outlives them.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<PanelHeightBudget> heightBudget = std::make_unique<PanelHeightBudget>();
    std::unique_ptr<PanelHost> host = std::make_unique<PanelHost>();
    std::unique_ptr<NotchHostingView> hostingView;
    std::unique_ptr<KeyablePanel> panel;

    std::unique_ptr<QTimer> autoScreenPoller;
    std::unique_ptr<QTimer> fullscreenPoller;
    QMetaObject::Connection gateObserver;
    bool gateWasAwake = true;
    std::unique_ptr<SessionObservationDriver> sessionObserver;
    bool fullscreenLatch = false;
    std::vector<UserDefaults::Observation> settingsObservers;
    bool settingsChangePending = false;
    std::string lastChosenScreenSignature;
    bool isAnimatingScreenHop = false;
    std::optional<double> dragStartMouseX;
    std::optional<double> dragStartPanelX;
    bool isDraggingPanel = false;
    bool localDragMonitor = false;
    std::string lastDisplayChoice;
    std::string lastNotchHeightMode = "matchNotch";
    double lastCustomNotchHeight = 37;
    std::optional<PanelScreenKey> lastBuiltScreenKey;

    // The island region last handed to the platform.
    std::optional<QRegion> islandRegion;
    // The one stage of a hop that is animating now.
    std::unique_ptr<QObject> hopAnimation;
};

} // namespace torvel
