/*
 * Serves the undo of archiving: it gives access to the panel arrangement, restores cards through
 * the archive and announces changes of the undo stack. Stack changes go out as a store change,
 * while the text for the user takes a separate path.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/Cards/Archive.h"
#include "Torvel/Store/Cards/ArchiveUndoHost.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class ArchiveUndoStoreHost final : public StoreComponentHost<ArchiveUndoHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    PanelArrangement& arrangement() override { return store.panelArrangement(); }
    void stackChanged() override { store.announce(StoreChange::archiveUndoStack); }
    void announced(const QString& text) override { store.announceArchiveUndo(text); }
    void restoreArchivedSession(const std::string& sessionId) override {
        store.archive().restoreArchivedSession(sessionId);
    }
    // Paired with the release below, around a restore of several cards.
    void holdDerivedRefresh() override { store.holdDerivedRefresh(); }
    void releaseDerivedRefresh() override { store.releaseDerivedRefresh(); }
    // Names the group alone; the first argument stays empty, so no single card is given.
    void endJustDoneHold(const std::string& group) override { store.justDoneCards().endJustDoneHold(std::nullopt, group); }
};

} // namespace

std::unique_ptr<ArchiveUndoHost> makeArchiveUndoHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ArchiveUndoStoreHost>(store, cards);
}

} // namespace torvel
