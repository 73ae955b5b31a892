#include "Torvel/SettingsUI/SettingsWindowController.h"

#include "Torvel/SettingsUI/Pages/StandIns/SoundSettingsWindowStandIn.h"

namespace torvel {

SettingsWindowController& SettingsWindowController::shared() {
    static auto* controller = new SettingsWindowController(standIn());
    return *controller;
}

SettingsWindowController SettingsWindowController::standIn() {
    SettingsWindowController controller;
    controller.show = [] { showSoundSettingsWindowStandIn(); };
    controller.waitUntilClosed = [](std::function<void()> closed) { closed(); };
    return controller;
}

} // namespace torvel
