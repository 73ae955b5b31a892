#pragma once

#include <functional>

class QKeyEvent;
class QWindow;

namespace torvel {

class ArchiveUndo;
class StoreCards;

// Routes the undo key (Control-Z) pressed in the panel to the store's undo of the newest archive
// or arrangement.
struct ArrangeUndoKey {
    // True when the key press was used (the caller swallows it); false passes it on.
    std::function<bool(const QKeyEvent& event, const QWindow* target,
                       const std::function<bool(const QWindow* window)>& isPanelWindow, const StoreCards& cards,
                       ArchiveUndo& archiveUndo)>
        handle;

    // Undoes the newest receipt while the session list shows, no text field has the focus and
    // exactly Control is held; every other press passes on. Each press of Z is logged.
    static ArrangeUndoKey make();
};

} // namespace torvel
