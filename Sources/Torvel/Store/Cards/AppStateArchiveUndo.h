#pragma once

#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Liveness/ArchiveUndoBatch.h"
#include "TorvelCore/Liveness/ArchiveUndoOffer.h"
#include "TorvelCore/Liveness/ArchiveUndoReceipt.h"
#include "TorvelCore/Liveness/ArchiveUndoStack.h"
#include "TorvelCore/Liveness/ArchiveUndoWords.h"
#include "TorvelCore/Organization/Document/OrganizationEnvelope.h"
#include "TorvelCore/Organization/Drops/ArrangeReceipt.h"

#include <optional>

namespace torvel {

// The store's undo of archives and arrangements (Store/Cards/AppState+ArchiveUndo.cpp).
class AppStateArchiveUndo : public StoreTopic<AppStateArchiveUndo> {
public:
    const ArchiveUndoStack& archiveUndo() const { return archiveUndoValue; }
    // The archive undo's entries, newest last, and the receipt whose announcement is owed.
    const ArchiveUndoStack::Entries& archiveUndoStack() const { return archiveUndoValue.entries(); }
    const std::optional<ArchiveUndoReceipt>& archiveUndoOwedAnnouncement() const {
        return archiveUndoValue.owedAnnouncement();
    }
    // The newest entry's receipt, whether it still holds or not.
    std::optional<ArchiveUndoReceipt> archiveUndoCandidate() const { return archiveUndoValue.candidate(); }
    bool archiveUndoHolds(const ArchiveUndoReceipt& receipt) const;
    std::optional<ArchiveUndoReceipt> archiveUndoReceipt() const;
    std::optional<ArchiveUndoOffer> archiveUndoOffer() const;
    std::optional<ArchiveUndoWords> archiveUndoWords(bool onListSurface) const;

    void offerArchiveUndo(const std::optional<ArchiveUndoOffer>& offer);
    // Pushes a batch while one of its cards stands; announced now, or owed until the list shows.
    void offerArchiveUndo(const ArchiveUndoBatch& batch, bool announceNow);
    void pushArchiveUndo(ArchiveUndoReceipt receipt, std::optional<ArchiveUndoStack::Entries> onto = std::nullopt);
    bool settleArchiveUndoStack(ArchiveUndoStack::Entries list);
    void writeArchiveUndoStackStill(ArchiveUndoStack::Entries list);
    bool spendOwedArchiveUndoAnnouncement();
    void archiveUndoListClosed();

    void offerArrangeUndo(const ArrangeReceipt& receipt, const OrganizationEnvelope& before, bool announce);
    void arrangeSessionEnded();

    // The candidate is tested again after the cards or the organisation changed.
    void recheckArchiveUndo();

    ArchiveUndoStack archiveUndoValue;

protected:
    // The store's own undo (`undoLastArchive`) speaks through it.
    void announceArchiveUndo(const ArchiveUndoWords& words);

private:
    ArchiveUndoStack::World archiveUndoWorld() const;
    void writeArchiveUndo(ArchiveUndoStack::Entries list);
};

} // namespace torvel
