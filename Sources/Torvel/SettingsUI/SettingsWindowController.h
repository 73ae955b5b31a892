#pragma once

#include <QPointer>

#include <functional>

namespace torvel {

class AppState;
class UpdaterControls;

// The settings window as the rest of the app reaches it: one per process.
struct SettingsWindowController {
    QPointer<AppState> appState;
    // Only while the updater runs: the "check for updates" command and the automatic-check switch.
    std::function<void()> checkForUpdates;
    UpdaterControls* updaterControls = nullptr;
    // The hot-key rows call it after every change of a binding or switch.
    std::function<void()> reregisterShortcuts;

    // Shows and focuses the window.
    std::function<void()> show;
    // Calls `closed` once no settings window is open: at once when none is.
    std::function<void(std::function<void()> closed)> waitUntilClosed;

    static SettingsWindowController& shared();
    // Until the settings window exists it shows the Sound page alone; waiting for it never waits.
    static SettingsWindowController standIn();
};

} // namespace torvel
