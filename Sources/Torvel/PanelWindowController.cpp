/*
 * Builds a controller whose showPanel only logs and whose isPanelWindow answers false for any
 * window, null included.
 */
#include "PanelWindowController.h"

#include "StandInLog.h"

namespace torvel {

PanelWindowController PanelWindowController::standIn(AppState&) {
    PanelWindowController controller;
    controller.showPanel = [] { logStandInOnce("panel window"); };
    controller.isPanelWindow = [](const QWindow*) { return false; };
    return controller;
}

} // namespace torvel
