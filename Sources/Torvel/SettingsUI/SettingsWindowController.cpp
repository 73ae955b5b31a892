#include "Torvel/SettingsUI/SettingsWindowController.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

SettingsWindowController& SettingsWindowController::shared() {
    static auto* controller = new SettingsWindowController(standIn());
    return *controller;
}

SettingsWindowController SettingsWindowController::standIn() {
    SettingsWindowController controller;
    controller.show = [] { logStandInOnce("settings window"); };
    controller.waitUntilClosed = [](std::function<void()> closed) { closed(); };
    return controller;
}

} // namespace torvel
