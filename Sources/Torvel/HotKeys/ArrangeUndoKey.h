#pragma once

#include <functional>

class QKeyEvent;
class QWindow;

namespace torvel {

class AppState;

// Routes the arrange-undo key pressed in the panel to the panel organisation's undo.
struct ArrangeUndoKey {
    // True when the key press was used (the caller swallows it); false passes it on.
    std::function<bool(const QKeyEvent& event, const QWindow* target,
                       const std::function<bool(const QWindow* window)>& isPanelWindow, AppState& appState)>
        handle;

    // Until the panel's undo exists every key passes on.
    static ArrangeUndoKey standIn();
};

} // namespace torvel
