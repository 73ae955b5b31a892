#pragma once

#include <QPointer>
#include <QString>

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
    // The hot-key rows call it after every change of a binding or switch, and when a recording ends.
    std::function<void()> reregisterShortcuts;
    // Lets go of the global hot keys while a combination is recorded, so the keys reach the recorder.
    std::function<void()> suspendShortcuts;

    // Shows and focuses the window.
    std::function<void()> show;
    // Calls `closed` once no settings window is open: at once when none is.
    std::function<void(std::function<void()> closed)> waitUntilClosed;
    // Sets the open window's title; nothing when none is open.
    std::function<void(const QString& title)> updateTitle;

    // Over the app's one settings window.
    static SettingsWindowController& shared();
    // For tests of other parts: no window ever opens.
    static SettingsWindowController standIn();
};

} // namespace torvel
