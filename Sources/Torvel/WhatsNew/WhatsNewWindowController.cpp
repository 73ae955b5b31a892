/*
 * Puts the What's New window behind a set of replaceable functions. live() wires them to the
 * shared window and standIn() to log lines that show nothing, so openFromAbout runs the same steps
 * over either.
 */
#include "Torvel/WhatsNew/WhatsNewWindowController.h"

#include "Torvel/Shell/StandInLog.h"
#include "Torvel/WhatsNew/WhatsNewWindow.h"
#include "TorvelCore/WhatsNew/WhatsNewLaunch.h"
#include "TorvelCore/WhatsNew/WhatsNewMarkerStore.h"

#include <QGuiApplication>

namespace torvel {

void WhatsNewWindowController::openFromAbout(const WhatsNewEntry& entry, const std::string& runningVersion,
                                             std::shared_ptr<UserDefaults> defaults) const {
    if (!canShow()) return;
    // Everything is captured by value, because the callback may run after this call has returned.
    // The marker is settled only inside it, so until the notes are in, the version does not count
    // as seen.
    loadReleaseNotes([show = this->show, entry, runningVersion, defaults] {
        WhatsNewMarkerStore(defaults).settle(runningVersion);
        defaults->removeObject(WhatsNewLaunch::reshowKey);
        show(entry);
    });
}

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
        // Copied at each show, so a hook set on shared() after construction still reaches the
        // window.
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
