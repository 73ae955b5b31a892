#include "Torvel/WhatsNew/WhatsNewWindowController.h"

#include "Torvel/Shell/StandInLog.h"

namespace torvel {

WhatsNewWindowController& WhatsNewWindowController::shared() {
    static auto* controller = new WhatsNewWindowController(standIn());
    return *controller;
}

WhatsNewWindowController WhatsNewWindowController::standIn() {
    WhatsNewWindowController controller;
    controller.canShow = [] {
        logStandInOnce("what's new window");
        return false;
    };
    controller.loadReleaseNotes = [](std::function<void()> loaded) { loaded(); };
    controller.show = [](const WhatsNewEntry&) { logStandInOnce("what's new window"); };
    return controller;
}

} // namespace torvel
