/*
 * Fills the controller's function hooks in two ways: one set forwards to the shared settings
 * window, the other does nothing. Neither sets the updater or shortcut hooks, so those start empty
 * and callers test them before calling.
 */
#include "Torvel/SettingsUI/SettingsWindowController.h"

#include "Torvel/SettingsUI/SettingsWindow.h"

namespace torvel {

SettingsWindowController& SettingsWindowController::shared() {
    static auto* controller = [] {
        auto* live = new SettingsWindowController();
        live->show = [] { SettingsWindow::shared().show(); };
        // The window is looked up when a hook runs, not here.
        live->waitUntilClosed = [](std::function<void()> closed) { SettingsWindow::shared().whenClosed(std::move(closed)); };
        live->updateTitle = [](const QString& title) { SettingsWindow::shared().updateTitle(title); };
        return live;
    }();
    return *controller;
}

SettingsWindowController SettingsWindowController::standIn() {
    SettingsWindowController controller;
    controller.show = [] {};
    controller.waitUntilClosed = [](std::function<void()> closed) { closed(); };
    controller.updateTitle = [](const QString&) {};
    return controller;
}

} // namespace torvel
