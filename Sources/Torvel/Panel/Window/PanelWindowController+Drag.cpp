/*
 * Lets the user slide the panel along the top of its screen. The event filter passes mouse events
 * to dragEvent, which records the start on press, moves the window once the threshold is passed,
 * and on release saves the offset from the screen's centre.
 */
#include "Torvel/Panel/Window/PanelWindowController+State.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace torvel {

bool PanelWindowController::Live::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (owner && panel && watched == panel.get() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)) {
        owner->dragEvent(*panel, static_cast<const QMouseEvent&>(*event));
    }
    // The panel's own views still get every press, drag and release.
    return QObject::eventFilter(watched, event);
}

void PanelWindowController::setupHorizontalDragMonitor() {
    Live& state = *live;
    if (!state.panel || state.localDragMonitor) return;
    state.panel->installEventFilter(&state);
    state.localDragMonitor = true;
}

bool PanelWindowController::dragEvent(QWindow& window, const QMouseEvent& event) {
    Live& state = *live;
    const QEvent::Type type = event.type();
    const bool leftPress = type == QEvent::MouseButtonPress && event.button() == Qt::LeftButton;
    const bool leftRelease = type == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton;
    const bool leftDrag = type == QEvent::MouseMove && event.buttons().testFlag(Qt::LeftButton);
    if (!leftPress && !leftRelease && !leftDrag) return false;

    // Cleared before the setting is read, so an earlier drag cannot mark this press even when
    // dragging is switched off.
    if (leftPress) state.host->setPressMovedPanel(false);
    const std::shared_ptr<UserDefaults> defaults = SettingsStore::defaults();
    if (!defaults->boolForKey("allowHorizontalDrag")) return false;

    if (leftPress) {
        // Global coordinates, because local ones would shift as the window moves under the
        // pointer.
        state.dragStartMouseX = event.globalPosition().x();
        state.dragStartPanelX = window.x();
        state.isDraggingPanel = false;
        return false;
    }
    if (leftDrag) {
        // Without a recorded press there is nothing to measure from.
        if (!state.dragStartMouseX || !state.dragStartPanelX) return false;
        const double dx = event.globalPosition().x() - *state.dragStartMouseX;
        if (!state.isDraggingPanel) {
            // A press that moves this little stays a click for the root view.
            if (std::abs(dx) <= dragThreshold) return false;
            state.isDraggingPanel = true;
            state.host->setPressMovedPanel(true);
        }
        const PanelScreen screen = panelScreen();
        // Keeps the panel on its screen: on one spanning 0 to 1920, a panel 600 wide stays between
        // 0 and 1320.
        const double x = std::min(std::max(*state.dragStartPanelX + dx, screen.frame.left()),
                                  screen.frame.right() - window.width());
        const double y = screen.frame.top();
        window.setPosition(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        return true;
    }
    // Release.
    if (state.isDraggingPanel && state.panel) {
        const PanelScreen screen = panelScreen();
        // For that panel centred is 960 - 300 = 660, so releasing it at 700 stores 40.
        const double centred = screen.frame.center().x() - window.width() / 2.0;
        defaults->set(static_cast<double>(window.x()) - centred, "panelHorizontalOffset");
    }
    state.dragStartMouseX.reset();
    state.dragStartPanelX.reset();
    state.isDraggingPanel = false;
    return false;
}

} // namespace torvel
