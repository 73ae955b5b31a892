#include "Torvel/WhatsNew/WhatsNewWindowController.h"

#include "Torvel/Shell/StandInLog.h"
#include "Torvel/WhatsNew/WhatsNewWindow.h"

#include <QGuiApplication>

namespace torvel {

WhatsNewWindowController& WhatsNewWindowController::shared() {
    static auto* controller = new WhatsNewWindowController(live());
    return *controller;
}

WhatsNewWindowController WhatsNewWindowController::live() {
    WhatsNewWindowController controller;
    controller.canShow = [] { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; };
    controller.loadReleaseNotes = [](std::function<void()> loaded) {
        WhatsNewWindow::shared().loadReleaseNotes(std::move(loaded));
    };
    controller.show = [](const WhatsNewEntry& entry) {
        WhatsNewWindow& window = WhatsNewWindow::shared();
        window.rearmUsageWatch = shared().rearmUsageWatch;
        window.show(entry);
    };
    return controller;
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
