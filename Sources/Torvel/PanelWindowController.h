#pragma once

#include <functional>

class QWindow;

namespace torvel {

class AppState;

// The owner of the one notch panel window, as the app delegate drives it.
struct PanelWindowController {
    // Puts the panel on its screen and keeps it there.
    std::function<void()> showPanel;
    // The window is the panel's own.
    std::function<bool(const QWindow* window)> isPanelWindow;

    // Until the panel window exists nothing is shown and no window is the panel's.
    static PanelWindowController standIn(AppState& appState);
};

} // namespace torvel
