#pragma once

#include <string>

class QString;

namespace torvel {

class PanelArrangement;
class StoreCards;

// What the undo of archives and arrangements needs of the store.
class ArchiveUndoHost {
public:
    virtual ~ArchiveUndoHost() = default;

    virtual StoreCards& cards() = 0;
    // The arrangements it undoes are the placement's.
    virtual PanelArrangement& arrangement() = 0;
    // The stack's entries or owed announcement changed.
    virtual void stackChanged() = 0;
    // What assistive technologies are to be told about the undo.
    virtual void announced(const QString& text) = 0;
    // The undo's own steps: a card comes back from the archive, derived refreshes are held
    // across a batch, and a group an arrangement reseated is released.
    virtual void restoreArchivedSession(const std::string& sessionId) = 0;
    virtual void holdDerivedRefresh() = 0;
    virtual void releaseDerivedRefresh() = 0;
    virtual void endJustDoneHold(const std::string& group) = 0;
};

} // namespace torvel
